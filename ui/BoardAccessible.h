#pragma once

#include <QAccessibleWidget>

#include <vector>

class BoardSurface;

// The board surface as a screen reader sees it: a table named "Доска" whose
// children are its w x h cells, x + y * w, row 0 at the top as drawn; each
// cell knows its row and column. The keyboard frame is its focused cell.
//
// It offers no table interface of rows and columns: with one, Orca reads
// the whole row on every Up or Down key and the frame's cell is lost in it;
// the cells' chess names already say where they are.
class BoardAccessible : public QAccessibleWidget {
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

    // The cell at a column and row, or nullptr.
    QAccessibleInterface* CellAt(int column, int row) const;

private:
    BoardSurface* Surface() const;
    // Drops the cells of a board that is gone.
    void Follow() const;

    mutable int m_width = 0;
    mutable int m_height = 0;
    mutable std::vector<QAccessible::Id> m_cells; // 0 until asked for; x + y * w
};
