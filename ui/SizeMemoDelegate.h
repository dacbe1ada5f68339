#pragma once

#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

// The view's own delegate, but while a view measures its columns
// (BeginMeasuring to EndMeasuring) each text of a column is measured once:
// most of a column's texts repeat ("8 × 8", "обход", "нет"), and laying a
// text out is what measuring costs. Exact for a model whose cells differ
// only by their text and their column (the same alignment, font and
// decoration down a column), under the one style option a view measures a
// column with.
class SizeMemoDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void BeginMeasuring() { m_measuring = true; }
    // Forgets every size: the next measuring starts afresh, with the font
    // and style of then.
    void EndMeasuring();

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool m_measuring = false;
    mutable QHash<QPair<int, QString>, QSize> m_sizes;
};
