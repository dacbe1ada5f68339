#pragma once

#include "ChildlessAccessible.h"

#include <QAccessibleInterface>
#include <QPointer>
#include <QString>

class QWidget;

// One line said to a screen reader (Speaker): a text with no object of its
// own that the reader's focus goes to inside a widget, while the keyboard
// stays where it was. Its place on the screen is the widget's.
class SpokenLine : public ChildlessAccessible {
public:
    SpokenLine(QWidget* where, QString text);

    // QAccessibleInterface (what ChildlessAccessible leaves)
    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    QPointer<QWidget> m_where;
    QString m_text;
};
