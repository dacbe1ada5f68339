#include "CellAccessible.h"

#include "BoardGeometry.h"
#include "BoardSurface.h"

#include <QWidget>
#include <QWindow>

CellAccessible::CellAccessible(BoardSurface* surface, QPoint cell)
    : m_surface(surface), m_cell(cell) {}

bool CellAccessible::isValid() const {
    return m_surface && m_cell.x() < m_surface->BoardWidth() &&
           m_cell.y() < m_surface->BoardHeight();
}

QWindow* CellAccessible::window() const {
    return m_surface ? m_surface->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CellAccessible::parent() const {
    return m_surface ? QAccessible::queryAccessibleInterface(m_surface.data()) : nullptr;
}

QString CellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    return m_surface->AccessibleCellName(m_cell);
}

QRect CellAccessible::rect() const {
    if (!isValid())
        return {};
    using namespace BoardGeometry;
    const QPoint local = m_surface->DrawingArea().topLeft() + m_cell * CellPixels;
    return QRect(m_surface->mapToGlobal(local), QSize(CellPixels, CellPixels));
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.focused = m_surface->HasAccessibleFocus(m_cell);
    s.disabled = !m_surface->isEnabled();
    return s;
}

void* CellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}
