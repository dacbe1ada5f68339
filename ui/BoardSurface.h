#pragma once

#include "BoardGeometry.h"
#include "CellPicture.h"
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
// is a left-button release over that cell's centre. The cursor is hidden
// until the first cursor key of a board, starts on the centre cell, follows
// the knight (the cell painted with the piece), and goes when the surface
// is disabled. Its cell and what it holds are in the accessible description.
class BoardSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor Background{224, 224, 224};

    explicit BoardSurface(QWidget* parent = nullptr);

    // Sizes the surface for a w x h board and forgets the start-up picture.
    void SetBoard(int w, int h);
    // 0 <= x < w; 0 <= y < h.
    void PaintCell(int x, int y, CellPicture picture);
    // The number of the picture on a cell (CellPicture::Index), or -1 where
    // nothing was drawn.
    int PictureAt(int x, int y) const;
    bool ShowsStartup() const { return m_startup; }
    // Where the drawing area starts inside the widget.
    QRect DrawingArea() const;

    bool CursorShown() const { return m_cursorShown; }
    QPoint Cursor() const { return m_cursor; } // 0 <= x < w; 0 <= y < h
    // The hint: a cell marked until it is set again or a board is set;
    // none when x < 0. The mark leaves the cell's picture readable.
    void SetHintMark(QPoint cell);
    QPoint HintMark() const { return m_hint; }

    // A cell named chess style, as screen readers hear it: "C4" for (2, 3).
    static QString CellName(QPoint cell);
    // What a screen reader says of the game, before the cursor's part.
    void SetGameDescription(const QString& text);
    // True while MouseUp is being emitted for Space or Enter on the cursor.
    bool ReleaseFromKeys() const { return m_keyRelease; }
    // The release from the keys was refused: a screen reader says so.
    void MoveRefused();

signals:
    // A mouse button was released: button 1 left, 2 right, 4 middle; x, y
    // in pixels from the drawing area's top-left corner.
    void MouseUp(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetCursor(QPoint cell, bool shown);
    QRect CellRect(QPoint cell) const;
    void PaintCursor(QPainter& p);
    void PaintHintMark(QPainter& p);
    // Rings of whole device pixels around a cell, outermost first.
    void PaintRings(QPainter& p, QPoint cell, int inset,
                    std::initializer_list<std::pair<int, QColor>> rings);
    void UpdateDescription();
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
    }

    bool m_startup = true;
    QPoint m_cursor;
    QPoint m_hint{-1, -1};
    bool m_cursorShown = false;
    bool m_keyRelease = false;
    QString m_gameDescription;
    int m_width = 0;
    int m_height = 0;
    std::vector<signed char> m_cells; // x + y * w
    PictureCache m_art;               // by picture number
    PictureCache m_startupArt;
    PictureCache m_markArt;
};
