#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QString>

class QWidget;

// One line said to a screen reader (Speaker): a text with no object of its
// own that the reader's focus goes to inside a widget, while the keyboard
// stays where it was. Its place on the screen is the widget's.
class SpokenLine : public QAccessibleInterface {
public:
    SpokenLine(QWidget* where, QString text);

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override;

private:
    QPointer<QWidget> m_where;
    QString m_text;
};
