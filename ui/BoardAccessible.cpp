#include "BoardAccessible.h"

#include "BoardGeometry.h"
#include "BoardSurface.h"
#include "CellAccessible.h"

BoardAccessible::BoardAccessible(BoardSurface* surface)
    : QAccessibleWidget(surface, QAccessible::Table) {}

BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : m_cells)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

BoardSurface* BoardAccessible::Surface() const {
    return static_cast<BoardSurface*>(widget());
}

void BoardAccessible::Follow() const {
    const BoardSurface* s = Surface();
    if (s->BoardWidth() == m_width && s->BoardHeight() == m_height)
        return;
    for (QAccessible::Id id : m_cells)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    m_width = s->BoardWidth();
    m_height = s->BoardHeight();
    m_cells.assign(std::size_t(m_width) * std::size_t(m_height), 0);
}

int BoardAccessible::childCount() const {
    Follow();
    return int(m_cells.size());
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    Follow();
    if (index < 0 || index >= int(m_cells.size()))
        return nullptr;
    QAccessible::Id& id = m_cells[std::size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(
            new CellAccessible(Surface(), QPoint(index % m_width, index / m_width)));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* BoardAccessible::Renewed(int index) {
    Follow();
    QAccessible::Id& id = m_cells[std::size_t(index)];
    if (id)
        QAccessible::deleteAccessibleInterface(id);
    id = 0;
    return child(index);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    Follow();
    if (!child || child->role() != QAccessible::Cell || child->parent() != this)
        return -1;
    const QPoint c = static_cast<const CellAccessible*>(child)->Cell();
    return c.y() * m_width + c.x();
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const BoardSurface* s = Surface();
    const QPoint at = s->mapFromGlobal(QPoint(x, y)) - s->DrawingArea().topLeft();
    if (s->ShowsStartup() || at.x() < 0 || at.y() < 0)
        return nullptr;
    const int cx = at.x() / BoardGeometry::CellPixels, cy = at.y() / BoardGeometry::CellPixels;
    return CellAt(cx, cy);
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    const BoardSurface* s = Surface();
    if (!s->HasAccessibleFocus(s->Cursor()))
        return nullptr;
    return CellAt(s->Cursor().x(), s->Cursor().y());
}

QAccessibleInterface* BoardAccessible::CellAt(int column, int row) const {
    Follow();
    if (row < 0 || column < 0 || row >= m_height || column >= m_width)
        return nullptr;
    return child(row * m_width + column);
}
