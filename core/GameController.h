#pragma once

#include "Board.h"
#include "BoardGeometry.h"
#include "BoardView.h"
#include "HighScores.h"
#include "MoveResult.h"

#include <cstdint>
#include <filesystem>
#include <vector>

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
    // The end of a game that enters no table: its case, then the line that
    // says why (AidLine).
    static const char* const StuckText;
    static const char* const TourText;
    static const char* const HintLine;
    static const char* const UndoLine;
    static const char* const HintAndUndoLine;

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
    // A placement clears what could be redone.
    MoveResult SurfaceMouseUp(int button, double X, double Y);
    // The one-second tick.
    void Tick();
    // A hint told the player something about this game (a cell to go to,
    // or that no tour is left): its score enters no table.
    void HintShown() { m_hintShown = GameSetUp(); }
    bool HintWasShown() const { return m_hintShown; }

    // Takes back the last placement of the running game: its cell is free
    // again, the knight back where it came from (the first placement taken
    // back: off the board, and any cell may start again), one step fewer. The clock
    // keeps running, and the game enters no table. Repaints as a placement
    // does: old hints plain, the cell left plain, the piece, the steps, the
    // new hints in list order. Nothing while CanUndo() is false.
    void Undo();
    // Puts back the last placement taken back, as a placement. Nothing while
    // CanRedo() is false.
    void Redo();
    bool CanUndo() const { return m_steps > 0 && !GameOver(); }
    bool CanRedo() const { return !GameOver() && std::size_t(m_steps) < m_path.size(); }
    bool MovesTakenBack() const { return m_movesTakenBack; }

    int Steps() const { return m_steps; }
    int Seconds() const { return m_seconds; }
    const Board& GetBoard() const { return m_board; }
    bool GameSetUp() const { return m_board.Width() > 0; }

    // The score of a game that ended after steps placements on a w x h
    // board, seconds after the first one.
    static std::int16_t Score(int steps, int seconds, int w, int h);
    // Why a game enters no table, the line its end box adds; null for a game
    // that plays for the table.
    static const char* AidLine(bool hinted, bool movesTakenBack);

private:
    // The knight stands and has nowhere to go.
    bool GameOver() const { return m_board.CurX >= 0 && !m_board.HasMoves(); }
    void PaintHints(CellKind kind);
    // Puts the knight on a cell it may go to, and counts the step.
    MoveResult Place(Cell cell);
    void EndGame();

    BoardView& m_view;
    HighScores m_scores;
    Board m_board;
    int m_steps = 0;
    int m_seconds = 0;
    // Every placement still in effect, then those taken back that can be
    // redone, in the order made; the first m_steps are in effect.
    std::vector<Cell> m_path;
    bool m_begun = false; // the first placement was made: the clock runs
    bool m_hintShown = false;
    bool m_movesTakenBack = false;
};
