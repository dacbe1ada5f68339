#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class ScoresTable;

// One cell of the champions table as a screen reader sees it, with no
// object of its own: the text its widget shows, its row and column, and its
// column's header. A cell to be spoken again is replaced by a new one
// (ScoresTableAccessible::Renewed), as readers stay silent on a focus event
// for the object they already stand on.
class ScoreCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // row -1 is the column's header.
    ScoreCellAccessible(ScoresTable* table, int row, int column);

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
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
