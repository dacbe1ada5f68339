#include "ArtLabel.h"

#include <QMouseEvent>
#include <QPainter>

ArtLabel::ArtLabel(Painter art, QWidget* parent) : QWidget(parent), m_art(std::move(art)) {}

void ArtLabel::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || m_image.devicePixelRatio() != devicePixelRatioF())
        m_image = m_art(devicePixelRatioF());
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_image);
}

void ArtLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QWidget::mouseReleaseEvent(event);
}
