#pragma once

#include <QAccessibleWidget>

#include <vector>

class BoardSurface;

// The board surface as a screen reader sees it: a table named "Доска" of
// w x h cells, row 0 at the top as drawn. The keyboard frame is its
// focused cell.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardSurface* surface);
    ~BoardAccessible() override;

    // The cell's interface in place of the one a reader may already
    // stand on, so that a focus event on it is spoken again.
    QAccessibleInterface* Renewed(int index);

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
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
    BoardSurface* Surface() const;
    // Drops the cells of a board that is gone.
    void Follow() const;

    mutable int m_width = 0;
    mutable int m_height = 0;
    mutable std::vector<QAccessible::Id> m_cells; // 0 until asked for; x + y * w
};
