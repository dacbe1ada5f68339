#pragma once

#include "BoardView.h"

#include <string>
#include <vector>

// A BoardView that logs every call in order and keeps a model of the
// screen built from the PaintCell calls.
//
// Boards in tests are compact strings: rows top to bottom separated by '/',
// one character per cell, left to right: '.' plain, 'x' visited, 'K' the
// piece, '*' a hint, '?' never painted. "K../..*/.*." is a 3 x 3 board.
class RecordingView : public BoardView {
public:
    void LayOut(int w, int h) override;
    void PaintCell(int x, int y, CellPicture picture) override;
    void SetSurfaceEnabled(bool on) override;
    void SetTickRunning(bool on) override;
    void SetSettingsItemEnabled(bool on) override;
    void ShowSeconds(int n) override;
    void ShowSteps(int n) override;
    void ShowInfo(const std::string& text) override;
    void SetMainWindowEnabled(bool on) override;
    bool RecordScore(std::int16_t score) override;

    // The screen as a board string; a painted picture whose parity does not
    // match its cell shows as '!'.
    std::string Screen() const;
    // The calls since the last TakeCalls, then forgets them.
    std::vector<std::string> TakeCalls();

    std::vector<std::string> calls;
    int width = 0;
    int height = 0;
    std::vector<int> pictures; // x + y * width: the picture's Index(), -1 never painted
    bool surfaceEnabled = false;
    bool tickRunning = false;
    bool settingsEnabled = true;
    bool mainWindowEnabled = true;
    int seconds = 888;
    int steps = 888;
    std::vector<std::string> infos;
    std::vector<int> recordedScores;
    bool recordResult = true; // what RecordScore answers
    bool logCalls = true;     // off for games of millions of calls

private:
    void Log(std::string call);
};
