#include "BoardSurface.h"

#include "AccessibleFactory.h"
#include "Artwork.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace BoardGeometry;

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
    AccessibleFactory::Install();
    setAccessibleName(QStringLiteral("Доска"));
    setFixedSize(Artwork::StartupSize + 2 * BorderPixels, Artwork::StartupSize + 2 * BorderPixels);
}

QRect BoardSurface::DrawingArea() const {
    return rect().adjusted(BorderPixels, BorderPixels, -BorderPixels, -BorderPixels);
}

void BoardSurface::SetBoard(int w, int h) {
    m_readOut.SetBoard(w, h);
    m_cells.assign(std::size_t(w) * std::size_t(h), -1);
    setFixedSize(SurfacePixels(w), SurfacePixels(h));
    update();
}

void BoardSurface::PaintCell(int x, int y, CellPicture picture) {
    m_cells[Index(x, y)] = static_cast<signed char>(picture.Index());
    update(CellRect(QPoint(x, y)));
    if (m_readOut.Cursor() == QPoint(x, y))
        m_readOut.SetWord({}); // said of what the cell held
}

void BoardSurface::FollowKnight() {
    const GameState* game = m_readOut.Game();
    if (game && game->HasKnight() && game->Width() == BoardWidth() &&
        game->Height() == BoardHeight())
        SetCursor(QPoint(game->Knight().x, game->Knight().y), CursorShown());
}

void BoardSurface::SetCursor(QPoint cell, bool shown) {
    if (CursorShown())
        update(CellRect(Cursor()));
    m_readOut.SetCursor(cell, shown);
    if (shown)
        update(CellRect(cell));
}

void BoardSurface::SetHintMark(QPoint cell, bool takeCursor) {
    if (HintMark().x() >= 0)
        update(CellRect(HintMark()));
    m_readOut.SetHint(cell);
    if (cell.x() >= 0) {
        update(CellRect(cell));
        if (CursorShown() && takeCursor) { // the keyboard player is taken to the hinted cell
            SetCursor(cell, true);
            Speak();
        }
    }
}

void BoardSurface::Announce(const QString& text) {
    if (!CursorShown())
        return;
    m_readOut.SetWord(text);
    Speak();
}

void BoardSurface::MoveRefused() {
    Announce(BoardReadOut::CellName(Cursor(), BoardHeight()) +
             QStringLiteral(": сюда ходить нельзя"));
    QApplication::beep();
}

void BoardSurface::Speak() {
    if (!QAccessible::isActive() || !m_readOut.Focused(Cursor(), *this))
        return;
    m_readOut.SpeakAgain();
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_readOut.Index(Cursor()));
    QAccessible::updateAccessibility(&focus);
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
        if (ShowsStartup() || event->modifiers() & ~Qt::KeypadModifier)
            break;
        if (!CursorShown()) { // the first key shows where the cursor is
            SetCursor(Cursor(), true);
            Speak();
        } else {
            emit CellChosen(Cursor());
        }
        event->accept();
        return;
    default:
        break;
    }
    if (step.isNull() || ShowsStartup() || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPoint to = CursorShown() ? Cursor() + step : Cursor();
    SetCursor(
        QPoint(std::clamp(to.x(), 0, BoardWidth() - 1), std::clamp(to.y(), 0, BoardHeight() - 1)),
        true);
    Speak(); // at an edge, the same cell again
    event->accept();
}

void BoardSurface::changeEvent(QEvent* event) {
    // Only the surface's own disabling is the end of the game; a window
    // that disables the main one for a while leaves the cursor where it is.
    if (event->type() == QEvent::EnabledChange && !isEnabled() &&
        testAttribute(Qt::WA_ForceDisabled) && CursorShown())
        SetCursor(Cursor(), false);
    QWidget::changeEvent(event);
    // Back from such a spell the keys come to the board again.
    if (event->type() == QEvent::EnabledChange && isEnabled() && CursorShown() &&
        !window()->focusWidget())
        setFocus(Qt::OtherFocusReason);
}

void BoardSurface::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Qt tells readers of the board's focus after this handler: the
    // cursor's cell follows it.
    if (CursorShown())
        QMetaObject::invokeMethod(this, &BoardSurface::Speak, Qt::QueuedConnection);
}

int BoardSurface::PictureAt(int x, int y) const {
    if (!m_readOut.Contains(QPoint(x, y)))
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
    if (ShowsStartup()) {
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
    const int x1 = std::min(BoardWidth() - 1, dirty.right() / CellPixels);
    const int y0 = dirty.top() / CellPixels;
    const int y1 = std::min(BoardHeight() - 1, dirty.bottom() / CellPixels);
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
    if (HintMark().x() >= 0 && event->rect().intersects(CellRect(HintMark())))
        PaintHintMark(p);
    if (CursorShown() && event->rect().intersects(CellRect(Cursor())))
        PaintCursor(p);
}

void BoardSurface::PaintCursor(QPainter& p) {
    // Yellow edged in black, which shows on every cell picture.
    PaintRings(p, Cursor(), 0, {{1, Qt::black}, {2, QColor(255, 230, 0)}, {1, Qt::black}});
}

void BoardSurface::PaintHintMark(QPainter& p) {
    // Between the cursor's frame and the arrows of a possible move, so that
    // frame, mark and arrows all show on one cell.
    p.drawImage(CellRect(HintMark()).topLeft(), m_markArt.At(0, devicePixelRatioF()));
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
