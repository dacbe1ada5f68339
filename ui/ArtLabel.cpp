#include "ArtLabel.h"

#include <QMouseEvent>
#include <QPainter>

ArtLabel::ArtLabel(Painter art, QWidget* parent) : QWidget(parent), m_art(std::move(art)) {}

void ArtLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_art.At(0, devicePixelRatioF()));
}

void ArtLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}
