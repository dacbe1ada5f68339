#include "ClickLabel.h"

#include "KeyPress.h"

#include <QKeyEvent>
#include <QMouseEvent>

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
    if (KeyPress::Presses(*event)) {
        emit Clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}
