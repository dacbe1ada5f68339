#pragma once

#include "GameState.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

// What a screen reader may know of the board, kept in one place: the
// board's size, the game whose cells it reads, the keyboard cursor, the
// hint mark and the word that stands on the cursor's cell. The surface
// writes it and tells readers what changed (a focus event on a cell); the
// board's and the cells' accessible interfaces only read it, so neither
// side calls the other back.
class BoardReadOut {
public:
    // A cell of a board h rows high named chess style, files from the left
    // and ranks from the bottom: "A1" for (0, h - 1), "C4" for (2, h - 4).
    static QString CellName(QPoint cell, int h);

    // A w x h board: the cursor hidden on the centre cell, no hint mark,
    // no word standing.
    void SetBoard(int w, int h);
    // None, or a game that outlives this read-out. A game of another size
    // than the board reads as no game: every cell free.
    void SetGame(const GameState* game) { m_game = game; }
    // A new cursor clears the word that stood on the old one only when it
    // is shown: hidden at the end, the last word stands for readers still
    // asking.
    void SetCursor(QPoint cell, bool shown);
    // None when x < 0.
    void SetHint(QPoint cell) { m_hint = cell; }
    // Said as the cursor's cell's name until the cursor moves or its cell
    // changes (an empty text: the cell's own text again).
    void SetWord(const QString& text) { m_word = text; }
    // The cursor's cell is to be heard anew: its accessible object is
    // replaced the next time a reader asks for it, because readers stay
    // silent on a focus event for the object they already stand on.
    void SpeakAgain() { ++m_spoken; }

    bool Startup() const { return m_startup; }
    const GameState* Game() const { return m_game; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    QPoint Cursor() const { return m_cursor; }
    bool CursorShown() const { return m_cursorShown; }
    QPoint Hint() const { return m_hint; }
    // Counts SpeakAgain.
    std::uint64_t Spoken() const { return m_spoken; }
    bool Contains(QPoint cell) const {
        return cell.x() >= 0 && cell.y() >= 0 && cell.x() < m_width && cell.y() < m_height;
    }
    int Index(QPoint cell) const { return cell.y() * m_width + cell.x(); }

    // Where the cell is and what it holds, "E4, возможный ход", with
    // ", подсказка" while the hint mark is on it.
    QString CellText(QPoint cell) const;
    // The cell's accessible name: its CellText, or on the cursor's cell the
    // word that stands.
    QString Name(QPoint cell) const;
    // Whether a reader's focus is on the cell: the shown cursor's, while
    // board, the surface showing this board, has the keyboard.
    bool Focused(QPoint cell, const QWidget& board) const;
    // A cell's square in the surface's own coordinates, and the cell at a
    // point of them ((-1, -1) off the board or before the first board).
    QRect CellRect(QPoint cell) const;
    QPoint CellAt(QPoint point) const;

private:
    bool m_startup = true;
    int m_width = 0;
    int m_height = 0;
    const GameState* m_game = nullptr;
    QPoint m_cursor;
    bool m_cursorShown = false;
    QPoint m_hint{-1, -1};
    QString m_word;
    std::uint64_t m_spoken = 0;
};
