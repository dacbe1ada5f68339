#include "ScoresTableAccessible.h"

#include "ScoreCellAccessible.h"
#include "ScoresTable.h"

ScoresTableAccessible::ScoresTableAccessible(ScoresTable* table)
    : QAccessibleWidget(table, QAccessible::Table) {}

ScoresTableAccessible::~ScoresTableAccessible() {
    for (const auto* ids : {&m_cells, &m_headers})
        for (QAccessible::Id id : *ids)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
}

ScoresTable* ScoresTableAccessible::Table() const {
    return static_cast<ScoresTable*>(widget());
}

void ScoresTableAccessible::Follow() const {
    const std::size_t cells = std::size_t(Table()->Rows() * Table()->Columns());
    if (m_cells.size() < cells) // rows are only ever added
        m_cells.resize(cells, 0);
    if (m_headers.size() < std::size_t(Table()->Columns()))
        m_headers.resize(std::size_t(Table()->Columns()), 0);
}

int ScoresTableAccessible::childCount() const {
    Follow();
    return int(m_cells.size());
}

QAccessibleInterface* ScoresTableAccessible::child(int index) const {
    Follow();
    if (index < 0 || index >= int(m_cells.size()))
        return nullptr;
    QAccessible::Id& id = m_cells[std::size_t(index)];
    const int columns = Table()->Columns();
    if (!id)
        id = QAccessible::registerAccessibleInterface(
            new ScoreCellAccessible(Table(), index / columns, index % columns));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* ScoresTableAccessible::Header(int column) const {
    Follow();
    if (column < 0 || column >= int(m_headers.size()))
        return nullptr;
    QAccessible::Id& id = m_headers[std::size_t(column)];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new ScoreCellAccessible(Table(), -1, column));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* ScoresTableAccessible::Renewed(int index) {
    Follow();
    QAccessible::Id& id = m_cells[std::size_t(index)];
    if (id)
        QAccessible::deleteAccessibleInterface(id);
    id = 0;
    return child(index);
}

int ScoresTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->role() != QAccessible::Cell || child->parent() != this)
        return -1;
    const auto* cell = static_cast<const ScoreCellAccessible*>(child);
    return cell->rowIndex() * Table()->Columns() + cell->columnIndex();
}

QAccessibleInterface* ScoresTableAccessible::childAt(int x, int y) const {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (Table()->CellRect(r, c).contains(x, y))
                return cellAt(r, c);
    return nullptr;
}

QAccessibleInterface* ScoresTableAccessible::focusChild() const {
    const QPoint at = Table()->Current();
    return Table()->HasAccessibleFocus(at.y(), at.x()) ? cellAt(at.y(), at.x()) : nullptr;
}

void* ScoresTableAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QAccessibleInterface* ScoresTableAccessible::cellAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    return child(row * columnCount() + column);
}

QString ScoresTableAccessible::columnDescription(int column) const {
    return Table()->HeaderText(column);
}

int ScoresTableAccessible::columnCount() const {
    return Table()->Columns();
}

int ScoresTableAccessible::rowCount() const {
    return Table()->Rows();
}
