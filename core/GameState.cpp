#include "GameState.h"

#include "Arithmetic.h"
#include "KnightJumps.h"

#include <algorithm>
#include <charconv>

GameState::GameState(int w, int h) {
    m_board.SetUp(w, h);
    m_board.CurX = -1;
    // Once per game, so that no placement allocates.
    m_path.reserve(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)));
}

CellKind GameState::KindAt(Cell c) const {
    if (HasKnight() && c == Knight())
        return CellKind::Piece;
    if (m_board.IsVisited(c.x, c.y))
        return CellKind::Visited;
    if (HasKnight() && m_board.IsJump(c.x, c.y))
        return CellKind::Hint;
    return CellKind::Plain;
}

bool GameState::CanPlace(Cell c) const {
    if (!IsSetUp() || IsOver() || !m_board.Contains(c.x, c.y) || m_board.IsVisited(c.x, c.y))
        return false;
    return !HasKnight() || m_board.IsJump(c.x, c.y);
}

void GameState::Step(Cell c) {
    m_board.CurX = c.x;
    m_board.CurY = c.y;
    m_board.MarkVisited(c.x, c.y);
    ++m_steps;
    m_board.BuildMoves();
}

void GameState::Place(Cell c) {
    m_path.resize(std::size_t(m_steps)); // a new road: nothing to redo
    m_path.push_back(c);
    Step(c);
}

void GameState::Redo() {
    Step(m_path[std::size_t(m_steps)]);
}

void GameState::Undo() {
    m_aids.undo = true;
    const Cell left = m_path[std::size_t(m_steps) - 1];
    m_board.ClearVisited(left.x, left.y);
    --m_steps;
    if (m_steps > 0) {
        const Cell back = m_path[std::size_t(m_steps) - 1];
        m_board.CurX = back.x;
        m_board.CurY = back.y;
    } else {
        m_board.CurX = -1;
    }
    m_board.BuildMoves();
}

void GameState::MarkHinted() {
    if (Begun())
        m_aids.hint = true;
}

std::int16_t GameResult::Score() const {
    const double cells = double(width) * double(height);
    if (steps < cells)
        return arith::RoundToInt16(steps * 100.0 / cells);
    const double s = std::max(seconds, 1);
    return arith::RoundToInt16(1000.0 / s * cells + 100.0);
}

std::optional<GameResult> GameState::Result(int seconds) const {
    if (!IsOver())
        return std::nullopt;
    return GameResult{Width(), Height(), m_steps, seconds, m_aids};
}

std::string GameState::Encode() const {
    std::string s = std::to_string(Width()) + 'x' + std::to_string(Height()) + ' ' +
                    std::to_string(m_steps) + ' ' + (m_aids.hint ? 'h' : '-') +
                    (m_aids.undo ? 'u' : '-');
    for (const Cell& c : m_path)
        s += ' ' + std::to_string(c.x) + ',' + std::to_string(c.y);
    return s;
}

namespace {

// Reads a whole number written as Encode writes it: decimal digits, no sign
// and no leading zero, at most four digits; moves p past it. -1 when there
// is none. On pointers and returned, not written through a reference, so
// that the cells' loop keeps all of it in registers.
inline int ReadNumber(const char*& p, const char* end) {
    const char* q = p;
    int v = 0;
    // A fifth digit is already too many: no need to look further.
    while (q != end && q - p < 5 && *q >= '0' && *q <= '9')
        v = v * 10 + (*q++ - '0');
    const auto len = q - p;
    if (len == 0 || len > 4 || (len > 1 && *p == '0'))
        return -1;
    p = q;
    return v;
}

inline bool ReadChar(const char*& p, const char* end, char c) {
    if (p == end || *p != c)
        return false;
    ++p;
    return true;
}

} // namespace

GameState::Decoded GameState::Decode(std::string_view text, Room room) {
    using E = DecodeError;
    const char *p = text.data(), *const end = p + text.size();
    int w = 0, h = 0, steps = 0;
    if ((w = ReadNumber(p, end)) < 0 || !ReadChar(p, end, 'x') || (h = ReadNumber(p, end)) < 0 ||
        !ReadChar(p, end, ' ') || (steps = ReadNumber(p, end)) < 0 || !ReadChar(p, end, ' ') ||
        end - p < 2)
        return {std::nullopt, E::Format};
    Aids aids;
    if (p[0] != 'h' && p[0] != '-')
        return {std::nullopt, E::Format};
    if (p[1] != 'u' && p[1] != '-')
        return {std::nullopt, E::Format};
    aids.hint = p[0] == 'h';
    aids.undo = p[1] == 'u';
    p += 2;
    if (w < 1 || h < 1 || w > MaxSide || h > MaxSide)
        return {std::nullopt, E::Size};

    // Every placement is played on a scratch game, so that each is checked
    // against the ones before it. Its moves are listed once, at the end: a
    // placement on a free cell one jump away shows that the knight had
    // somewhere to go, and only a refused one needs to know whether it had.
    GameState game;
    Board& b = game.m_board;
    b.SetUp(w, h);
    b.CurX = -1;
    // The placements as read, before the path is made at its size: each
    // one checked is a cell of its own, so they never pass the board's.
    struct Placed {
        int x, y;
    } placed[MaxSide * MaxSide];
    std::size_t n = 0;
    while (p != end) {
        int x = 0, y = 0;
        if (!ReadChar(p, end, ' ') || (x = ReadNumber(p, end)) < 0 || !ReadChar(p, end, ',') ||
            (y = ReadNumber(p, end)) < 0)
            return {std::nullopt, E::Format};
        const std::size_t at = n + 1;
        if (!b.Contains(x, y))
            return {std::nullopt, E::OffBoard, at};
        if (n > 0) {
            const bool free = !b.IsVisited(x, y), jump = knight::IsJump(x - b.CurX, y - b.CurY);
            if (!free || !jump) {
                b.BuildMoves();
                if (!b.HasMoves())
                    return {std::nullopt, E::AfterTheEnd, at};
                return {std::nullopt, free ? E::NotAJump : E::CellTwice, at};
            }
        }
        // The first placement finds the board empty.
        b.CurX = x;
        b.CurY = y;
        b.MarkVisited(x, y);
        placed[n++] = {x, y};
    }
    if (room == Room::WholeGame)
        game.m_path.reserve(std::size_t(w) * std::size_t(h));
    game.m_path.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        game.m_path[i] = {placed[i].x, placed[i].y};
    game.m_steps = int(game.m_path.size());
    b.BuildMoves();
    if (std::size_t(steps) > game.m_path.size())
        return {std::nullopt, E::Counts};
    const bool takenBack = std::size_t(steps) < game.m_path.size();
    if (takenBack && game.IsOver()) // the end cannot be taken back
        return {std::nullopt, E::Counts};
    if ((takenBack && !aids.undo) || (aids.Any() && game.m_path.empty()))
        return {std::nullopt, E::Aids};
    if (takenBack) {
        // As Undo would leave it, step by step back to `steps`.
        for (std::size_t i = std::size_t(steps); i < game.m_path.size(); ++i)
            b.ClearVisited(game.m_path[i].x, game.m_path[i].y);
        game.m_steps = steps;
        if (steps > 0) {
            b.CurX = game.m_path[std::size_t(steps) - 1].x;
            b.CurY = game.m_path[std::size_t(steps) - 1].y;
        } else {
            b.CurX = -1;
        }
        b.BuildMoves();
    }
    game.m_aids = aids;
    return {std::move(game), E::None};
}

const char* GameState::Describe(DecodeError e) {
    switch (e) {
    case DecodeError::None:
        return "no error";
    case DecodeError::Format:
        return "not a game's text";
    case DecodeError::Size:
        return "a board side outside 1..16";
    case DecodeError::OffBoard:
        return "a placement outside the board";
    case DecodeError::CellTwice:
        return "a cell placed on twice";
    case DecodeError::NotAJump:
        return "a placement that is not a knight's jump";
    case DecodeError::AfterTheEnd:
        return "a placement after the knight had nowhere to go";
    case DecodeError::Counts:
        return "more placements in effect than made";
    case DecodeError::Aids:
        return "aids that do not fit the placements";
    }
    return "unknown error";
}
