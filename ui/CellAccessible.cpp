#include "CellAccessible.h"

#include "BoardReadOut.h"

#include <QWidget>
#include <QWindow>

CellAccessible::CellAccessible(QWidget* surface, const BoardReadOut* readOut, QPoint cell)
    : m_surface(surface), m_readOut(readOut), m_cell(cell) {}

bool CellAccessible::isValid() const {
    return m_surface && m_readOut->Contains(m_cell);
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
    return m_readOut->Name(m_cell);
}

QRect CellAccessible::rect() const {
    if (!isValid())
        return {};
    const QRect local = m_readOut->CellRect(m_cell);
    return QRect(m_surface->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.focused = m_readOut->Focused(m_cell, *m_surface);
    s.disabled = !m_surface->isEnabled();
    return s;
}

void* CellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}
