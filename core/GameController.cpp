#include "GameController.h"

#include "Arithmetic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

const char* const GameController::StuckQualifiesText =
    "Некуда больше ходить :(\r\nНо Вы все-таки попали... на доску почёта.";
const char* const GameController::StuckTooLowText =
    "Некуда больше ходить :(\r\nДа и на раздачу слонов опоздали...";
const char* const GameController::TourQualifiesText = "Вы сделали это!";
const char* const GameController::StuckText = "Некуда больше ходить :(";
const char* const GameController::TourText = "Вы сделали это!";
const char* const GameController::HintLine = "(с подсказкой)";
const char* const GameController::UndoLine = "(с отменой ходов)";
const char* const GameController::HintAndUndoLine = "(с подсказкой и отменой ходов)";
const char* const GameController::TourTooSlowText =
    "Вы сделали это!\r\n\r\n     ...но слишком медленно...";

GameController::GameController(BoardView& view, std::filesystem::path scoreFile)
    : m_view(view), m_scores(std::move(scoreFile)) {}

void GameController::NewGame() {
    const int w = FieldWidth;
    const int h = FieldHeight;
    m_view.LayOut(w, h);
    m_board.SetUp(w, h);
    m_path.clear();
    // Once per game, so that no placement allocates.
    m_path.reserve(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)));
    m_begun = false;
    m_hintShown = false;
    m_movesTakenBack = false;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            m_view.PaintCell(x, y, PictureOf(CellKind::Plain, Board::Parity(x, y)));
    m_board.CurX = -1;
    m_view.SetSurfaceEnabled(true);
    m_view.SetTickRunning(false);
    m_view.SetSettingsItemEnabled(true);
    m_seconds = 0;
    m_view.ShowSeconds(0);
    m_steps = 0;
    m_view.ShowSteps(0);
}

void GameController::PaintHints(CellKind kind) {
    for (const Cell& c : m_board)
        m_view.PaintCell(c.x, c.y, PictureOf(kind, Board::Parity(c.x, c.y)));
}

MoveResult GameController::SurfaceMouseUp(int button, double X, double Y) {
    if (button != 1 || !GameSetUp() || GameOver())
        return MoveResult::Ignored;
    // A release dragged beyond the surface's edge names no cell: ignore it.
    const double rx = arith::RoundHalfEven(X);
    const double ry = arith::RoundHalfEven(Y);
    if (!(rx >= 0 && rx < double(BoardGeometry::CellPixels) * m_board.Width() && ry >= 0 &&
          ry < double(BoardGeometry::CellPixels) * m_board.Height()))
        return MoveResult::Ignored;
    const Cell cell{static_cast<int>(rx) / BoardGeometry::CellPixels,
                    static_cast<int>(ry) / BoardGeometry::CellPixels};

    if (m_board.CurX >= 0 && (m_board.IsVisited(cell.x, cell.y) || !m_board.IsJump(cell.x, cell.y)))
        return MoveResult::Refused;
    m_path.resize(std::size_t(m_steps)); // a new road: nothing to redo
    m_path.push_back(cell);
    return Place(cell);
}

MoveResult GameController::Place(Cell cell) {
    if (!m_begun) {
        m_begun = true;
        m_view.SetTickRunning(true);
        m_view.SetSettingsItemEnabled(false);
    } else if (m_board.CurX >= 0) {
        PaintHints(CellKind::Plain);
        m_view.PaintCell(m_board.CurX, m_board.CurY,
                         PictureOf(CellKind::Visited, Board::Parity(m_board.CurX, m_board.CurY)));
    }

    m_board.CurX = cell.x;
    m_board.CurY = cell.y;
    m_view.PaintCell(cell.x, cell.y, PictureOf(CellKind::Piece, Board::Parity(cell.x, cell.y)));
    m_board.MarkVisited(cell.x, cell.y);
    ++m_steps;
    m_view.ShowSteps(std::min(m_steps, CounterMax));

    m_board.BuildMoves();
    if (m_board.HasMoves()) {
        PaintHints(CellKind::Hint);
        return MoveResult::Placed;
    }
    EndGame();
    return MoveResult::Ended;
}

void GameController::Undo() {
    if (!CanUndo())
        return;
    m_movesTakenBack = true;
    PaintHints(CellKind::Plain);
    const Cell left = m_path[std::size_t(m_steps) - 1];
    m_board.ClearVisited(left.x, left.y);
    m_view.PaintCell(left.x, left.y, PictureOf(CellKind::Plain, Board::Parity(left.x, left.y)));
    --m_steps;
    if (m_steps > 0) {
        const Cell back = m_path[std::size_t(m_steps) - 1];
        m_board.CurX = back.x;
        m_board.CurY = back.y;
        m_view.PaintCell(back.x, back.y, PictureOf(CellKind::Piece, Board::Parity(back.x, back.y)));
    } else {
        m_board.CurX = -1; // the clock runs on: the game has begun
    }
    m_view.ShowSteps(std::min(m_steps, CounterMax));
    // The cell just left is free again and one jump away: the game goes on.
    m_board.BuildMoves();
    PaintHints(CellKind::Hint);
}

void GameController::Redo() {
    if (CanRedo())
        Place(m_path[std::size_t(m_steps)]);
}

std::int16_t GameController::Score(int steps, int seconds, int w, int h) {
    const double cells = double(w) * double(h);
    if (steps < cells)
        return arith::RoundToInt16(steps * 100.0 / cells);
    // A tour finished within its first second counts as one second.
    const double s = std::max(seconds, 1);
    return arith::RoundToInt16(1000.0 / s * cells + 100.0);
}

const char* GameController::AidLine(bool hinted, bool movesTakenBack) {
    if (hinted)
        return movesTakenBack ? HintAndUndoLine : HintLine;
    return movesTakenBack ? UndoLine : nullptr;
}

void GameController::EndGame() {
    m_view.SetSurfaceEnabled(false);
    m_view.SetTickRunning(false);
    m_view.SetSettingsItemEnabled(true);

    const int w = m_board.Width();
    const int h = m_board.Height();
    const bool stuck = double(m_steps) < double(w) * double(h);
    const std::int16_t score = Score(m_steps, m_seconds, w, h);

    if (const char* aid = AidLine(m_hintShown, m_movesTakenBack)) {
        // Helped: no score to judge, the file is not even read.
        m_view.ShowInfo(std::string(stuck ? StuckText : TourText) + "\r\n" + aid);
        return;
    }
    if (m_scores.IsHighScore(score)) {
        m_view.ShowInfo(stuck ? StuckQualifiesText : TourQualifiesText);
        m_view.SetMainWindowEnabled(false);
        if (!m_view.RecordScore(score))
            m_view.SetMainWindowEnabled(true);
    } else {
        m_view.ShowInfo(stuck ? StuckTooLowText : TourTooSlowText);
    }
}

void GameController::Tick() {
    if (m_seconds < INT_MAX)
        ++m_seconds;
    m_view.ShowSeconds(std::min(m_seconds, CounterMax));
}
