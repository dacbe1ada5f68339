#pragma once

#include <QAccessibleWidget>

#include <vector>

class ScoresTable;

// The champions table as a screen reader sees it: a table of rows and
// columns whose children are its cells, row by row, each with its column's
// header ("Место", "Имя", "Счёт"). The cells and headers are kept in Qt's
// accessibility cache.
class ScoresTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ScoresTableAccessible(ScoresTable* table);
    ~ScoresTableAccessible() override;

    // The cell's interface in place of the one a reader may already stand
    // on, so that a focus event on it is spoken again.
    QAccessibleInterface* Renewed(int index);
    QAccessibleInterface* Header(int column) const;

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    ScoresTable* Table() const;
    // Sizes the caches to the table's rows and columns.
    void Follow() const;

    mutable std::vector<QAccessible::Id> m_cells; // 0 until asked for; row by row
    mutable std::vector<QAccessible::Id> m_headers;
};
