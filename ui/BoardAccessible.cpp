#include "BoardAccessible.h"

#include "BoardReadOut.h"
#include "CellAccessible.h"

#include <QWidget>

BoardAccessible::BoardAccessible(QWidget* surface, const BoardReadOut& readOut)
    : QAccessibleWidget(surface, QAccessible::Table), m_readOut(readOut) {}

BoardAccessible::~BoardAccessible() {
    for (QAccessible::Id id : m_cells)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

void BoardAccessible::Follow() const {
    if (m_readOut.Width() == m_width && m_readOut.Height() == m_height)
        return;
    for (QAccessible::Id id : m_cells)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    m_width = m_readOut.Width();
    m_height = m_readOut.Height();
    m_cells.assign(std::size_t(m_width) * std::size_t(m_height), 0);
}

void BoardAccessible::Drop(int index) const {
    QAccessible::Id& id = m_cells[std::size_t(index)];
    if (id)
        QAccessible::deleteAccessibleInterface(id);
    id = 0;
}

int BoardAccessible::childCount() const {
    Follow();
    return int(m_cells.size());
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    Follow();
    if (index < 0 || index >= int(m_cells.size()))
        return nullptr;
    if (index == m_readOut.Index(m_readOut.Cursor()) && m_heard != m_readOut.Spoken()) {
        Drop(index);
        m_heard = m_readOut.Spoken();
    }
    QAccessible::Id& id = m_cells[std::size_t(index)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(
            new CellAccessible(widget(), &m_readOut, QPoint(index % m_width, index / m_width)));
    return QAccessible::accessibleInterface(id);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    Follow();
    if (!child || child->role() != QAccessible::Cell || child->parent() != this)
        return -1;
    const QPoint c = static_cast<const CellAccessible*>(child)->Cell();
    return c.y() * m_width + c.x();
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    const QPoint cell = m_readOut.CellAt(widget()->mapFromGlobal(QPoint(x, y)));
    return cell.x() < 0 ? nullptr : CellAt(cell.x(), cell.y());
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    if (!m_readOut.Focused(m_readOut.Cursor(), *widget()))
        return nullptr;
    return CellAt(m_readOut.Cursor().x(), m_readOut.Cursor().y());
}

QAccessibleInterface* BoardAccessible::CellAt(int column, int row) const {
    Follow();
    if (row < 0 || column < 0 || row >= m_height || column >= m_width)
        return nullptr;
    return child(row * m_width + column);
}
