#pragma once

#include <QPoint>
#include <QWidget>

#include <vector>

class QLabel;

// The champions window's table as a screen reader reads it, by row and
// column: the header labels, and for each row the widgets that show its
// cells (the place, the name box and the score; the total row's label and
// sum). It draws nothing and takes no mouse: it lies under the widgets it
// reads, and only the keyboard reaches it (Tab). The arrows move its
// current cell, which the reader says (ScoresTableAccessible), with the
// whole row on Up and Down as Orca reads a table of rows and columns.
class ScoresTable : public QWidget {
    Q_OBJECT
public:
    explicit ScoresTable(QWidget* parent);

    void SetHeaders(std::vector<QLabel*> headers);
    // A row of cells; a null widget is an empty cell.
    void AddRow(std::vector<QWidget*> cells);

    int Rows() const { return int(m_rows.size()); }
    int Columns() const { return int(m_headers.size()); }
    // What a cell shows now; "" outside the table.
    QString CellText(int row, int column) const;
    QString HeaderText(int column) const;
    // Where a cell is shown, in global pixels.
    QRect CellRect(int row, int column) const;
    QPoint Current() const { return m_current; } // x the column, y the row
    // Whether a reader's focus is on the cell: the current one, while the
    // table has the keyboard.
    bool HasAccessibleFocus(int row, int column) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Sends a reader's focus to the current cell, anew.
    void Speak();

    std::vector<QLabel*> m_headers;
    std::vector<std::vector<QWidget*>> m_rows;
    QPoint m_current;
};
