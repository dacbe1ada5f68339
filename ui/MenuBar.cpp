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
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return !event->spontaneous() && (key == Qt::Key_Alt || key == Qt::Key_Meta);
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
