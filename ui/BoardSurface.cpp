#include "BoardSurface.h"

#include "Artwork.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

BoardSurface::BoardSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Доска"));
    setFixedSize(Artwork::StartupSize + 2 * Border, Artwork::StartupSize + 2 * Border);
}

QRect BoardSurface::DrawingArea() const {
    return rect().adjusted(Border, Border, -Border, -Border);
}

void BoardSurface::SetBoard(int w, int h) {
    m_startup = false;
    m_width = w;
    m_height = h;
    m_cells.assign(std::size_t(w) * std::size_t(h), -1);
    setFixedSize(w * 32 + 2 * Border, h * 32 + 2 * Border);
    update();
}

void BoardSurface::PaintCell(int x, int y, CellPicture picture) {
    m_cells[Index(x, y)] = static_cast<signed char>(picture);
    update(Border + 32 * x, Border + 32 * y, 32, 32);
}

int BoardSurface::PictureAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return -1;
    return m_cells[Index(x, y)];
}

const QImage& BoardSurface::Picture(int picture) {
    const qreal dpr = devicePixelRatioF();
    if (dpr != m_artDpr) {
        for (int k = 0; k < CellPictureCount; ++k)
            m_art[std::size_t(k)] = Artwork::Cell(k, dpr);
        m_artDpr = dpr;
    }
    return m_art[std::size_t(picture)];
}

void BoardSurface::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    const QRect r = rect();
    // The sunken border: shadow above and left, light below and right.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
    p.setPen(Qt::white);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.setPen(QColor(212, 208, 200));
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);

    const QRect area = DrawingArea();
    if (m_startup) {
        if (m_startupArt.isNull() || m_startupArt.devicePixelRatio() != devicePixelRatioF())
            m_startupArt = Artwork::Startup(devicePixelRatioF());
        p.fillRect(area, Background);
        p.drawImage(area.topLeft() + QPoint((area.width() - Artwork::StartupSize) / 2,
                                            (area.height() - Artwork::StartupSize) / 2),
                    m_startupArt);
        return;
    }
    // Only the cells the region touches.
    const QRect dirty = event->rect().intersected(area).translated(-area.topLeft());
    if (dirty.isEmpty())
        return;
    const int x0 = dirty.left() / 32, x1 = std::min(m_width - 1, dirty.right() / 32);
    const int y0 = dirty.top() / 32, y1 = std::min(m_height - 1, dirty.bottom() / 32);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const QPoint at(area.left() + 32 * x, area.top() + 32 * y);
            const int k = PictureAt(x, y);
            if (k < 0)
                p.fillRect(QRect(at, QSize(32, 32)), Background);
            else
                p.drawImage(at, Picture(k));
        }
    }
}

void BoardSurface::mouseReleaseEvent(QMouseEvent* event) {
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default:
        return;
    }
    const QPointF at = event->position() - QPointF(Border, Border);
    emit MouseUp(button, at.x(), at.y());
}
