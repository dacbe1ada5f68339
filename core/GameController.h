#pragma once

#include "Board.h"
#include "BoardGeometry.h"
#include "BoardView.h"
#include "HighScores.h"

#include <cstdint>
#include <filesystem>

// One game from set-up to score. Reaches the screen only through BoardView;
// keeps no clock of its own: the view delivers Tick() once a second while
// SetTickRunning(true) is in force.
class GameController {
public:
    // The end texts, UTF-8 with "\r\n" line breaks.
    static const char* const StuckQualifiesText;
    static const char* const StuckTooLowText;
    static const char* const TourQualifiesText;
    static const char* const TourTooSlowText;
    // The end of a game in which a hint was asked: its case, then this line.
    static const char* const StuckText;
    static const char* const TourText;
    static const char* const HintLine;

    static constexpr int CounterMax = 999;

    // view must outlive the controller. scoreFile is the high-score file the
    // end of a game is judged against.
    GameController(BoardView& view, std::filesystem::path scoreFile);

    // Board size of the next new game; kept within 3..16 by the settings
    // and the options dialog.
    int FieldWidth = 8;
    int FieldHeight = 8;

    // Sets up a new game at FieldWidth x FieldHeight; any phase.
    void NewGame();
    // A mouse button released over the board surface: button 1 left,
    // 2 right, 4 middle; X, Y in pixels from the drawing area's top-left.
    void SurfaceMouseUp(int button, double X, double Y);
    // The one-second tick.
    void Tick();
    // The player asked for a hint in this game: its score enters no table.
    void HintAsked() { m_hintAsked = GameSetUp(); }
    bool HintWasAsked() const { return m_hintAsked; }

    int Steps() const { return m_steps; }
    int Seconds() const { return m_seconds; }
    const Board& GetBoard() const { return m_board; }
    bool GameSetUp() const { return m_board.Width() > 0; }

    // The score of a game that ended after steps placements on a w x h
    // board, seconds after the first one.
    static std::int16_t Score(int steps, int seconds, int w, int h);

private:
    void PaintHints(CellKind kind);
    void EndGame();

    BoardView& m_view;
    HighScores m_scores;
    Board m_board;
    int m_steps = 0;
    int m_seconds = 0;
    bool m_hintAsked = false;
};
