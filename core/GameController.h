#pragma once

#include "BoardGeometry.h"
#include "BoardView.h"
#include "GameResult.h"
#include "GameState.h"
#include "HighScores.h"
#include "MoveResult.h"

#include <cstdint>
#include <filesystem>
#include <string>

// One game from set-up to score. It owns the game's state (GameState) and
// the seconds; every change is made to the state first and then painted
// from what changed, through BoardView only. It keeps no clock of its own:
// the view delivers Tick() once a second while SetTickRunning(true) is in
// force.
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
    // The left button names the cell under it (rounded half to even, then
    // divided by the cell's size) and goes on as Choose.
    MoveResult SurfaceMouseUp(int button, double X, double Y);
    // Goes on with a game kept from an earlier run, at its own size (the
    // board size of the next new game stays as it is): the same calls as
    // NewGame, each cell painted as the state has it, but the clock is
    // running (SetTickRunning(true)) and the settings locked, then the
    // seconds and the steps. game must be running (begun and not over).
    void Restore(GameState game, int seconds);
    // The player chose a cell for the knight, by the mouse or the keys.
    // A placement clears what could be redone.
    MoveResult Choose(Cell cell);
    // The one-second tick.
    void Tick();
    // A hint told the player something about this game (a cell to go to,
    // or that no tour is left): its score enters no table.
    void HintShown();
    bool HintWasShown() const { return m_state.GetAids().hint; }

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

    // What the view may offer now.
    bool IsRunning() const { return m_state.IsRunning(); }
    bool CanUndo() const { return m_state.CanUndo(); }
    bool CanRedo() const { return m_state.CanRedo(); }
    // A hint is about the knight's position: only while one stands in a
    // running game.
    bool CanHint() const { return m_state.IsRunning() && m_state.HasKnight(); }
    bool MovesTakenBack() const { return m_state.GetAids().undo; }

    // The game as it stands; the view reads it, never changes it.
    const GameState& State() const { return m_state; }
    // Counts every change of the state, so that the view can tell whether
    // anything happened since it last looked.
    unsigned Revision() const { return m_revision; }
    int Steps() const { return m_state.Steps(); }
    int Seconds() const { return m_seconds; }
    const Board& GetBoard() const { return m_state.GetBoard(); }
    bool GameSetUp() const { return m_state.IsSetUp(); }

    // The score of a game that ended after steps placements on a w x h
    // board, seconds after the first one.
    static std::int16_t Score(int steps, int seconds, int w, int h);
    // Why a game enters no table, the line its end box adds; null for a game
    // that plays for the table.
    static const char* AidLine(bool hinted, bool movesTakenBack);
    // The end box's text for a result; qualifies only matters for a game
    // with no aids, whose score was judged against the table.
    static std::string EndText(const GameResult& result, bool qualifies);

private:
    // What painting a change needs of the state before it.
    struct Before;
    Before Snapshot() const;
    // Paints the change from before to the state now: the old hints plain,
    // the cell the knight left as it is now, the knight, the steps, the new
    // hints in list order; then the end, when the game is over.
    MoveResult Repaint(const Before& before);
    void PaintCell(Cell c, CellKind kind);
    void EndGame(const GameResult& result);

    BoardView& m_view;
    HighScores m_scores;
    GameState m_state;
    int m_seconds = 0;
    unsigned m_revision = 0;
};
