#include "BoardSurface.h"

#include "Artwork.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace BoardGeometry;

QString BoardSurface::CellName(QPoint c) {
    return QStringLiteral("%1%2").arg(QChar(u'A' + c.x())).arg(c.y() + 1);
}

BoardSurface::BoardSurface(QWidget* parent)
    : QWidget(parent),
      m_art(CellPictureCount,
            [](int index, qreal dpr) { return Artwork::Cell(PictureNumbered(index), dpr); }),
      m_startupArt(&Artwork::Startup), m_markArt([](qreal dpr) {
          // Clear of the cursor's four rings (PaintCursor), which stand one
          // device pixel further in where a cell's edge falls between two.
          const int frame = 4 * std::max(1, int(std::lround(dpr)));
          return Artwork::HintMark(dpr, frame + (dpr == std::floor(dpr) ? 0 : 1));
      }) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Доска"));
    setFixedSize(Artwork::StartupSize + 2 * BorderPixels, Artwork::StartupSize + 2 * BorderPixels);
}

QRect BoardSurface::DrawingArea() const {
    return rect().adjusted(BorderPixels, BorderPixels, -BorderPixels, -BorderPixels);
}

void BoardSurface::SetBoard(int w, int h) {
    m_startup = false;
    m_width = w;
    m_height = h;
    m_cells.assign(std::size_t(w) * std::size_t(h), -1);
    m_cursor = QPoint((w - 1) / 2, (h - 1) / 2);
    m_cursorShown = false;
    m_hint = QPoint(-1, -1);
    setFixedSize(SurfacePixels(w), SurfacePixels(h));
    update();
}

void BoardSurface::PaintCell(int x, int y, CellPicture picture) {
    m_cells[Index(x, y)] = static_cast<signed char>(picture.Index());
    update(CellRect(QPoint(x, y)));
    if (picture.kind == CellKind::Piece) // the piece: the cursor follows the knight
        SetCursor(QPoint(x, y), m_cursorShown);
    else if (m_cursorShown && m_cursor == QPoint(x, y))
        UpdateDescription();
}

QRect BoardSurface::CellRect(QPoint cell) const {
    return QRect(BorderPixels + CellPixels * cell.x(), BorderPixels + CellPixels * cell.y(),
                 CellPixels, CellPixels);
}

void BoardSurface::SetCursor(QPoint cell, bool shown) {
    if (m_cursorShown)
        update(CellRect(m_cursor));
    m_cursor = cell;
    m_cursorShown = shown;
    if (m_cursorShown)
        update(CellRect(m_cursor));
    UpdateDescription();
}

void BoardSurface::SetHintMark(QPoint cell) {
    if (m_hint.x() >= 0)
        update(CellRect(m_hint));
    m_hint = cell;
    if (m_hint.x() >= 0)
        update(CellRect(m_hint));
}

void BoardSurface::SetGameDescription(const QString& text) {
    m_gameDescription = text;
    UpdateDescription();
}

void BoardSurface::UpdateDescription() {
    QString text = m_gameDescription;
    if (m_cursorShown && !m_startup) {
        static const QString Holds[] = {QStringLiteral("свободна"), QStringLiteral("пройдена"),
                                        QStringLiteral("конь"), QStringLiteral("возможный ход")};
        const int k = PictureAt(m_cursor.x(), m_cursor.y());
        text += (text.isEmpty() ? QString() : QStringLiteral("; ")) +
                QStringLiteral("курсор на клетке %1: %2")
                    .arg(CellName(m_cursor), k < 0 ? Holds[0] : Holds[k / 2]);
    }
    if (text != accessibleDescription())
        setAccessibleDescription(text); // tells screen readers of the change
}

void BoardSurface::keyPressEvent(QKeyEvent* event) {
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_startup || event->modifiers() & ~Qt::KeypadModifier)
            break;
        if (!m_cursorShown) // the first key shows where the cursor is
            SetCursor(m_cursor, true);
        else {
            m_keyRelease = true;
            emit MouseUp(1, CellCentre(m_cursor.x()), CellCentre(m_cursor.y()));
            m_keyRelease = false;
        }
        event->accept();
        return;
    default:
        break;
    }
    if (step.isNull() || m_startup || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPoint to = m_cursorShown ? m_cursor + step : m_cursor;
    SetCursor(QPoint(std::clamp(to.x(), 0, m_width - 1), std::clamp(to.y(), 0, m_height - 1)),
              true);
    event->accept();
}

void BoardSurface::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled() && m_cursorShown)
        SetCursor(m_cursor, false); // the game is over
    QWidget::changeEvent(event);
}

void BoardSurface::MoveRefused() {
    QAccessibleEvent refused(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&refused);
}

int BoardSurface::PictureAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return -1;
    return m_cells[Index(x, y)];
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
        p.fillRect(area, Background);
        p.drawImage(area.topLeft() + QPoint((area.width() - Artwork::StartupSize) / 2,
                                            (area.height() - Artwork::StartupSize) / 2),
                    m_startupArt.At(0, devicePixelRatioF()));
        return;
    }
    // Only the cells the region touches.
    const QRect dirty = event->rect().intersected(area).translated(-area.topLeft());
    if (dirty.isEmpty())
        return;
    const int x0 = dirty.left() / CellPixels;
    const int x1 = std::min(m_width - 1, dirty.right() / CellPixels);
    const int y0 = dirty.top() / CellPixels;
    const int y1 = std::min(m_height - 1, dirty.bottom() / CellPixels);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const QPoint at(area.left() + CellPixels * x, area.top() + CellPixels * y);
            const int k = PictureAt(x, y);
            if (k < 0)
                p.fillRect(QRect(at, QSize(CellPixels, CellPixels)), Background);
            else
                p.drawImage(at, m_art.At(k, devicePixelRatioF()));
        }
    }
    if (m_hint.x() >= 0 && event->rect().intersects(CellRect(m_hint)))
        PaintHintMark(p);
    if (m_cursorShown && event->rect().intersects(CellRect(m_cursor)))
        PaintCursor(p);
}

void BoardSurface::PaintCursor(QPainter& p) {
    // Yellow edged in black, which shows on every cell picture.
    PaintRings(p, m_cursor, 0, {{1, Qt::black}, {2, QColor(255, 230, 0)}, {1, Qt::black}});
}

void BoardSurface::PaintHintMark(QPainter& p) {
    // Between the cursor's frame and the arrows of a possible move, so that
    // frame, mark and arrows all show on one cell.
    p.drawImage(CellRect(m_hint).topLeft(), m_markArt.At(0, devicePixelRatioF()));
}

void BoardSurface::PaintRings(QPainter& p, QPoint cell, int inset,
                              std::initializer_list<std::pair<int, QColor>> rings) {
    // In whole device pixels, one logical pixel each, so that the rings
    // are sharp at any scale.
    const qreal dpr = devicePixelRatioF();
    const int t = std::max(1, int(std::lround(dpr)));
    const QRect c = CellRect(cell);
    QRect r(int(std::lround(c.x() * dpr)), int(std::lround(c.y() * dpr)),
            int(std::lround(CellPixels * dpr)), int(std::lround(CellPixels * dpr)));
    r.adjust(inset * t, inset * t, -inset * t, -inset * t);
    p.save();
    p.resetTransform();
    p.scale(1 / dpr, 1 / dpr);
    p.setClipping(false);
    for (const auto& [width, colour] : rings) {
        const int d = width * t;
        p.fillRect(QRect(r.left(), r.top(), r.width(), d), colour);
        p.fillRect(QRect(r.left(), r.bottom() - d + 1, r.width(), d), colour);
        p.fillRect(QRect(r.left(), r.top(), d, r.height()), colour);
        p.fillRect(QRect(r.right() - d + 1, r.top(), d, r.height()), colour);
        r.adjust(d, d, -d, -d);
    }
    p.restore();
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
    const QPointF at = event->position() - QPointF(BorderPixels, BorderPixels);
    emit MouseUp(button, at.x(), at.y());
}
