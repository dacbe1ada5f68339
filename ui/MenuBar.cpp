#include "MenuBar.h"

#include <QAction>
#include <QActionEvent>
#include <QKeyEvent>
#include <QMenu>

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent) {}

bool MenuBar::IsAltCopy(const QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // The bridge makes its copy anew, with no time: a key the window
        // system sent carries the time it was pressed, also where Qt hands
        // it on to a widget as a non-spontaneous shortcut-override event.
        const auto* key = static_cast<const QKeyEvent*>(event);
        return !event->spontaneous() && key->timestamp() == 0 &&
               (key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta);
    }
    default:
        return false;
    }
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event) {
    if (IsAltCopy(event))
        // A menu never gets it; elsewhere the program's other handlers do.
        return qobject_cast<QMenu*>(watched) != nullptr;
    return QMenuBar::eventFilter(watched, event);
}

void MenuBar::actionEvent(QActionEvent* event) {
    if (QMenu* menu = event->action()->menu()) {
        if (event->type() == QEvent::ActionAdded)
            menu->installEventFilter(this);
        else if (event->type() == QEvent::ActionRemoved)
            menu->removeEventFilter(this);
    }
    QMenuBar::actionEvent(event);
}
