#pragma once

#include <QAccessibleWidget>

#include <cstdint>
#include <vector>

class BoardReadOut;

// The board surface as a screen reader sees it: a table named "Доска" whose
// children are its w x h cells, x + y * w, row 0 at the top as drawn; each
// cell knows its row and column. The keyboard frame is its focused cell.
//
// It offers no table interface of rows and columns: with one, Orca reads
// the whole row on every Up or Down key and the frame's cell is lost in it;
// the cells' chess names already say where they are.
//
// It reads the board from the surface's read-out only. The cursor's cell
// is a new object after every BoardReadOut::SpeakAgain, so that a focus
// event on it is spoken again.
class BoardAccessible : public QAccessibleWidget {
public:
    // readOut belongs to surface.
    BoardAccessible(QWidget* surface, const BoardReadOut& readOut);
    ~BoardAccessible() override;

    // QAccessibleInterface
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The cell at a column and row, or nullptr.
    QAccessibleInterface* CellAt(int column, int row) const;

private:
    // Drops the cells of a board that is gone.
    void Follow() const;
    void Drop(int index) const;

    const BoardReadOut& m_readOut;
    mutable std::uint64_t m_heard = 0; // the read-out's Spoken() the cursor's cell was made at
    mutable int m_width = 0;
    mutable int m_height = 0;
    mutable std::vector<QAccessible::Id> m_cells; // 0 until asked for; x + y * w
};
