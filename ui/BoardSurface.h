#pragma once

#include "CellPicture.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <vector>

// The board surface: a sunken 2-pixel border around a drawing area of
// 32 x 32-pixel cells. It keeps the picture of every cell and repaints only
// the cells that change. Until the first board is set it shows the
// start-up picture.
class BoardSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int Border = 2;
    static constexpr QColor Background{224, 224, 224};

    explicit BoardSurface(QWidget* parent = nullptr);

    // Sizes the surface for a w x h board and forgets the start-up picture.
    void SetBoard(int w, int h);
    // 0 <= x < w; 0 <= y < h; 0 <= picture < 8.
    void PaintCell(int x, int y, CellPicture picture);
    // The picture on a cell, or -1 where nothing was drawn.
    int PictureAt(int x, int y) const;
    bool ShowsStartup() const { return m_startup; }
    // Where the drawing area starts inside the widget.
    QRect DrawingArea() const;

signals:
    // A mouse button was released: button 1 left, 2 right, 4 middle; x, y
    // in pixels from the drawing area's top-left corner.
    void MouseUp(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const QImage& Picture(int picture);
    std::size_t Index(int x, int y) const {
        return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
    }

    bool m_startup = true;
    int m_width = 0;
    int m_height = 0;
    std::vector<signed char> m_cells; // x + y * w
    qreal m_artDpr = 0;
    std::array<QImage, CellPictureCount> m_art;
    QImage m_startupArt;
};
