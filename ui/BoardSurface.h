#pragma once

#include "BoardGeometry.h"
#include "BoardReadOut.h"
#include "CellPicture.h"
#include "GameState.h"
#include "PictureCache.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

// The board surface: a sunken border around a drawing area of square cells
// (BoardGeometry). It keeps the picture of every cell and repaints only
// the cells that change. Until the first board is set it shows the
// start-up picture.
//
// While enabled it also takes the keyboard: the arrow keys move a cursor
// one cell (it stops at the edges), and Space or Enter on the cursor's cell
// chooses the cursor's cell, as a left click there does. The cursor is
// hidden until the first cursor key of a board, starts on the centre cell,
// follows the knight (FollowKnight, from the game's state), stays while the window is
// disabled for a while (another window over it) and goes when the surface
// itself is (the end of the game).
//
// For screen readers the surface is a table of its cells (BoardAccessible)
// and the cursor is its focused cell: every cursor key sends the focus to
// the cursor's cell, the one it stands on again at an edge, so the reader
// says the cell's name at once. A key's result is spoken the same way, as
// the name of the cursor's cell until the cursor moves (Announce). What
// readers hear is kept in the board's read-out (BoardReadOut), which the
// surface writes and the accessible interfaces read.
class BoardSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor Background{224, 224, 224};

    explicit BoardSurface(QWidget* parent = nullptr);

    // Sizes the surface for a w x h board and forgets the start-up picture.
    void SetBoard(int w, int h);
    // The game whose cells a screen reader hears and whose knight the
    // cursor follows; it must outlive the surface. None: every cell reads
    // as free.
    void SetGame(const GameState* game) { m_readOut.SetGame(game); }
    // Puts the cursor on the knight, shown or hidden as it is; nothing while
    // no knight stands.
    void FollowKnight();
    // Shows the cursor where it stands, as the first cursor key would, for
    // a board that is only looked at (a replay).
    void ShowCursor() { SetCursor(Cursor(), true); }
    // 0 <= x < w; 0 <= y < h.
    void PaintCell(int x, int y, CellPicture picture);
    // The number of the picture on a cell (CellPicture::Index), or -1 where
    // nothing was drawn.
    int PictureAt(int x, int y) const;
    bool ShowsStartup() const { return m_readOut.Startup(); }
    // Where the drawing area starts inside the widget.
    QRect DrawingArea() const;

    bool CursorShown() const { return m_readOut.CursorShown(); }
    QPoint Cursor() const { return m_readOut.Cursor(); } // 0 <= x < w; 0 <= y < h
    // The hint: a cell marked until it is set again or a board is set;
    // none when x < 0. The mark leaves the cell's picture readable. A shown
    // cursor goes to the marked cell and speaks it, unless takeCursor is
    // false.
    void SetHintMark(QPoint cell, bool takeCursor = true);
    QPoint HintMark() const { return m_readOut.Hint(); }

    int BoardWidth() const { return m_readOut.Width(); }
    int BoardHeight() const { return m_readOut.Height(); }
    // What a screen reader hears of the board.
    const BoardReadOut& ReadOut() const { return m_readOut; }

    // A screen reader says text now, as the cursor's cell's name, until the
    // cursor moves or its cell changes; nothing while the cursor is hidden.
    void Announce(const QString& text);
    // The cell chosen by the keys was refused: the reader says so and the
    // system beeps.
    void MoveRefused();

signals:
    // A mouse button was released: button 1 left, 2 right, 4 middle; x, y
    // in pixels from the drawing area's top-left corner.
    void MouseUp(int button, double x, double y);
    // Space or Enter on the shown cursor: the player chose its cell.
    void CellChosen(QPoint cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void SetCursor(QPoint cell, bool shown);
    QRect CellRect(QPoint cell) const { return m_readOut.CellRect(cell); }
    void PaintCursor(QPainter& p);
    void PaintHintMark(QPainter& p);
    // Rings of whole device pixels around a cell, outermost first.
    void PaintRings(QPainter& p, QPoint cell, int inset,
                    std::initializer_list<std::pair<int, QColor>> rings);
    // Sends a screen reader's focus to the cursor's cell, anew.
    void Speak();
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(m_readOut.Width()) + std::size_t(x);
    }

    BoardReadOut m_readOut;           // the board's size, cursor and hint mark too
    std::vector<signed char> m_cells; // x + y * w
    PictureCache m_art;               // by picture number
    PictureCache m_startupArt;
    PictureCache m_markArt;
};
