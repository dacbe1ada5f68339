#pragma once

#include "CellPicture.h"

#include <cstdint>
#include <string>

// What the game controller needs from the screen. The main window
// implements it; tests use a recording one. Every call comes from the
// controller, on the user-interface thread, one at a time.
class BoardView {
public:
    virtual ~BoardView() = default;

    // Size the board surface and the window for a w x h board.
    virtual void LayOut(int w, int h) = 0;
    // Draw picture on the cell; 0 <= x < w; 0 <= y < h.
    virtual void PaintCell(int x, int y, CellPicture picture) = 0;
    virtual void SetSurfaceEnabled(bool on) = 0;
    virtual void SetTickRunning(bool on) = 0;
    virtual void SetSettingsItemEnabled(bool on) = 0;
    // 0 <= n <= 999: the counters show three digits.
    virtual void ShowSeconds(int n) = 0;
    virtual void ShowSteps(int n) = 0;
    // A message box with the information icon; returns once it is closed.
    // text is UTF-8, lines separated by "\r\n".
    virtual void ShowInfo(const std::string& text) = 0;
    virtual void SetMainWindowEnabled(bool on) = 0;
    // Hands a qualifying score to the scores window. Returns whether it was
    // stored and the window opened; that window enables the main window
    // again when it closes. On false the caller enables it itself.
    virtual bool RecordScore(std::int16_t score) = 0;
};
