#include "ScoreCellAccessible.h"

#include "ScoresTable.h"
#include "ScoresTableAccessible.h"

#include <QWindow>

ScoreCellAccessible::ScoreCellAccessible(ScoresTable* table, int row, int column)
    : m_table(table), m_row(row), m_column(column) {}

bool ScoreCellAccessible::isValid() const {
    return m_table && m_row < m_table->Rows() && m_column < m_table->Columns();
}

QWindow* ScoreCellAccessible::window() const {
    return m_table ? m_table->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ScoreCellAccessible::parent() const {
    return m_table ? QAccessible::queryAccessibleInterface(m_table.data()) : nullptr;
}

QString ScoreCellAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid())
        return {};
    return m_row < 0 ? m_table->HeaderText(m_column) : m_table->CellText(m_row, m_column);
}

QRect ScoreCellAccessible::rect() const {
    if (!isValid())
        return {};
    return m_table->CellRect(std::max(m_row, 0), m_column);
}

QAccessible::Role ScoreCellAccessible::role() const {
    return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State ScoreCellAccessible::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.readOnly = true;
    if (m_row >= 0) {
        s.focusable = true;
        s.focused = m_table->HasAccessibleFocus(m_row, m_column);
    }
    return s;
}

void* ScoreCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

QList<QAccessibleInterface*> ScoreCellAccessible::columnHeaderCells() const {
    if (!isValid() || m_row < 0)
        return {};
    auto* table = static_cast<ScoresTableAccessible*>(parent());
    return {table->Header(m_column)};
}
