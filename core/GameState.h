#pragma once

#include "Board.h"
#include "CellPicture.h"
#include "GameResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One game as a value: the board size, every placement in the order made,
// how many of them are in effect (the rest were taken back and can be
// redone), and the aids used. Its operations change nothing but the value;
// what the screen shows is worked out from it by the controller and the
// view. No clock: the seconds are the controller's.
class GameState {
public:
    // The largest side a kept game may have when it is read back.
    static constexpr int MaxSide = 16;

    // No game: 0 x 0, nothing can be placed.
    GameState() = default;
    // A new game on a w x h board, 1 <= w, h: nothing placed yet.
    GameState(int w, int h);

    int Width() const { return m_board.Width(); }
    int Height() const { return m_board.Height(); }
    bool IsSetUp() const { return Width() > 0; }
    // The visited flags, the knight and its moves in the game's list order.
    const Board& GetBoard() const { return m_board; }
    // Every placement made, in order; the first Steps() are in effect.
    const std::vector<Cell>& Placements() const { return m_path; }
    int Steps() const { return m_steps; }
    Aids GetAids() const { return m_aids; }

    bool HasKnight() const { return m_board.CurX >= 0; }
    // Only while HasKnight().
    Cell Knight() const { return {m_board.CurX, m_board.CurY}; }
    // The first placement was made: the game's clock runs from then on, even
    // when every placement has been taken back.
    bool Begun() const { return !m_path.empty(); }
    // The knight stands and has nowhere to go.
    bool IsOver() const { return HasKnight() && !m_board.HasMoves(); }
    bool IsRunning() const { return Begun() && !IsOver(); }

    // What a cell shows: the knight, a cell it can go to, one it has left,
    // or a free one.
    CellKind KindAt(Cell c) const;
    // Whether the knight may be put on c now: any cell of the board while
    // no knight stands, else a free cell one jump away. Never once over.
    bool CanPlace(Cell c) const;
    bool CanUndo() const { return m_steps > 0 && !IsOver(); }
    bool CanRedo() const { return !IsOver() && std::size_t(m_steps) < m_path.size(); }

    // Puts the knight on c; CanPlace(c). Drops what could be redone.
    void Place(Cell c);
    // Takes the last placement in effect back; CanUndo(). The knight goes
    // back where it came from, or off the board after the first placement.
    void Undo();
    // Makes the next placement taken back again; CanRedo().
    void Redo();
    // A hint told the player something about this game; only once begun.
    void MarkHinted();

    // The end of the game, once IsOver().
    std::optional<GameResult> Result(int seconds) const;

    // The game as one line of ASCII text, "W H STEPS AIDS X,Y X,Y ...":
    // AIDS is "h" or "-" then "u" or "-"; the cells are every placement in
    // order. "5x5 1 -u 0,0 1,2" is a 5 x 5 game whose second placement was
    // taken back.
    std::string Encode() const;

    enum class DecodeError {
        None,
        Format,      // not the line Encode writes
        Size,        // a side outside 1..MaxSide
        OffBoard,    // a placement outside the board
        CellTwice,   // a placement on a cell the knight has already left
        NotAJump,    // a placement that is not one jump from the one before
        AfterTheEnd, // a placement after the knight had nowhere to go
        Counts,      // more placements in effect than made
        Aids,        // placements taken back without the undo aid, or aids with none made
    };
    struct Decoded;
    // How much room a decoded game keeps for placements: a whole board's
    // (no placement made on it later allocates, as in a new game), or just
    // its own (a game read to be looked at, many of them at once).
    enum class Room { WholeGame, Placements };
    // Reads what Encode wrote. The whole text is checked before a state is
    // made: a bad text gives its error and no state.
    static Decoded Decode(std::string_view text, Room room = Room::WholeGame);
    static const char* Describe(DecodeError e);

    friend bool operator==(const GameState& a, const GameState& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() && a.m_path == b.m_path &&
               a.m_steps == b.m_steps && a.m_aids == b.m_aids;
    }

private:
    // Puts the knight on c and counts the step; the caller keeps the path.
    void Step(Cell c);

    Board m_board;
    std::vector<Cell> m_path;
    int m_steps = 0;
    Aids m_aids;
};

struct GameState::Decoded {
    std::optional<GameState> state;
    DecodeError error = DecodeError::None;
    std::size_t at = 0; // for errors of a placement: its number, from 1
};
