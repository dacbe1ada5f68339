#pragma once

#include <QAccessibleInterface>

// An accessible object that Qt has no QObject for and that has nothing
// inside it (a board cell, a cell of the champions table, a spoken line),
// with a text a reader cannot change. What remains to say is what it is:
// its text, role, state, place, window and parent.
class ChildlessAccessible : public QAccessibleInterface {
public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
};
