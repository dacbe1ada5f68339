#include "Speaker.h"

#include "SpokenLine.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace {
QAccessible::Id g_last = 0; // the line said last, in Qt's cache
} // namespace

void Speaker::Say(QWidget* where, const QString& text) {
    if (!QAccessible::isActive() || !where)
        return;
    if (g_last)
        QAccessible::deleteAccessibleInterface(g_last);
    auto* line = new SpokenLine(where, text);
    g_last = QAccessible::registerAccessibleInterface(line);
    QAccessibleEvent focus(line, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void Speaker::Refuse(QWidget* where, const QString& text) {
    Say(where, text);
    QApplication::beep();
}
