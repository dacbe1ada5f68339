#include "ArtLabel.h"

#include "AccessibleFactory.h"

#include "KeyPress.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ArtLabel::ArtLabel(Painter art, QWidget* parent) : QWidget(parent), m_art(std::move(art)) {
    AccessibleFactory::Install();
}

void ArtLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_art.At(0, devicePixelRatioF()));
}

void ArtLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}

void ArtLabel::keyPressEvent(QKeyEvent* event) {
    if (KeyPress::Presses(*event)) {
        emit Clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
