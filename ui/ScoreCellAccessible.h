#pragma once

#include "ChildlessAccessible.h"

#include <QAccessibleInterface>
#include <QPointer>

class ScoresTable;

// One cell of the champions table as a screen reader sees it, with no
// object of its own: the text its widget shows, its row and column, and its
// column's header. A cell to be spoken again is replaced by a new one
// (ScoresTableAccessible::Renewed), as readers stay silent on a focus event
// for the object they already stand on.
class ScoreCellAccessible : public ChildlessAccessible, public QAccessibleTableCellInterface {
public:
    // row -1 is the column's header.
    ScoreCellAccessible(ScoresTable* table, int row, int column);

    // QAccessibleInterface (what ChildlessAccessible leaves)
    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ScoresTable> m_table;
    int m_row;
    int m_column;
};
