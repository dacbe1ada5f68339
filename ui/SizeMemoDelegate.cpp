#include "SizeMemoDelegate.h"

void SizeMemoDelegate::EndMeasuring() {
    m_measuring = false;
    m_sizes.clear();
}

QSize SizeMemoDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!m_measuring)
        return QStyledItemDelegate::sizeHint(option, index);
    // The text as shown: a number is written by the locale, so its value
    // names it as well.
    const QVariant value = index.data(Qt::DisplayRole);
    const QPair<int, QString> key{index.column(), displayText(value, option.locale)};
    const auto known = m_sizes.constFind(key);
    if (known != m_sizes.constEnd())
        return *known;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(key, size);
    return size;
}
