#include "GameController.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <utility>

#include "Arithmetic.h"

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

struct GameController::Before {
    bool begun = false;
    bool hasKnight = false;
    Cell knight;
    std::array<Cell, Board::MaxMoves> moves{};
    int moveCount = 0;
};

GameController::GameController(BoardView& view, std::filesystem::path scoreFile)
    : m_view(view), m_scores(std::move(scoreFile)) {}

void GameController::PaintCell(Cell c, CellKind kind) {
    m_view.PaintCell(c.x, c.y, PictureOf(kind, Board::Parity(c.x, c.y)));
}

void GameController::NewGame() {
    const int w = FieldWidth;
    const int h = FieldHeight;
    m_view.LayOut(w, h);
    m_state = GameState(w, h);
    ++m_revision;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            PaintCell({x, y}, CellKind::Plain);
    m_view.SetSurfaceEnabled(true);
    m_view.SetTickRunning(false);
    m_view.SetSettingsItemEnabled(true);
    m_seconds = 0;
    m_view.ShowSeconds(0);
    m_view.ShowSteps(0);
}

void GameController::Restore(GameState game, int seconds) {
    m_view.LayOut(game.Width(), game.Height());
    m_state = std::move(game);
    ++m_revision;
    for (int x = 0; x < m_state.Width(); ++x)
        for (int y = 0; y < m_state.Height(); ++y)
            PaintCell({x, y}, m_state.KindAt({x, y}));
    m_view.SetSurfaceEnabled(true);
    m_view.SetTickRunning(true);
    m_view.SetSettingsItemEnabled(false);
    m_seconds = std::max(seconds, 0);
    m_view.ShowSeconds(std::min(m_seconds, CounterMax));
    m_view.ShowSteps(std::min(m_state.Steps(), CounterMax));
}

MoveResult GameController::SurfaceMouseUp(int button, double X, double Y) {
    if (button != 1 || !m_state.IsSetUp() || m_state.IsOver())
        return MoveResult::Ignored;
    // A release dragged beyond the surface's edge names no cell: ignore it.
    const double rx = arith::RoundHalfEven(X);
    const double ry = arith::RoundHalfEven(Y);
    if (!(rx >= 0 && rx < double(BoardGeometry::CellPixels) * m_state.Width() && ry >= 0 &&
          ry < double(BoardGeometry::CellPixels) * m_state.Height()))
        return MoveResult::Ignored;
    return Choose(Cell{static_cast<int>(rx) / BoardGeometry::CellPixels,
                       static_cast<int>(ry) / BoardGeometry::CellPixels});
}

MoveResult GameController::Choose(Cell cell) {
    if (!m_state.IsSetUp() || m_state.IsOver() || !m_state.GetBoard().Contains(cell.x, cell.y))
        return MoveResult::Ignored;
    if (!m_state.CanPlace(cell))
        return MoveResult::Refused;
    const Before before = Snapshot();
    m_state.Place(cell);
    return Repaint(before);
}

GameController::Before GameController::Snapshot() const {
    Before b;
    b.begun = m_state.Begun();
    b.hasKnight = m_state.HasKnight();
    if (b.hasKnight)
        b.knight = m_state.Knight();
    for (const Cell& c : m_state.GetBoard())
        b.moves[std::size_t(b.moveCount++)] = c;
    return b;
}

MoveResult GameController::Repaint(const Before& before) {
    ++m_revision;
    if (!before.begun) {
        m_view.SetTickRunning(true);
        m_view.SetSettingsItemEnabled(false);
    }
    for (int i = 0; i < before.moveCount; ++i)
        PaintCell(before.moves[std::size_t(i)], CellKind::Plain);
    if (before.hasKnight)
        PaintCell(before.knight, m_state.KindAt(before.knight) == CellKind::Visited
                                     ? CellKind::Visited
                                     : CellKind::Plain);
    if (m_state.HasKnight())
        PaintCell(m_state.Knight(), CellKind::Piece);
    m_view.ShowSteps(std::min(m_state.Steps(), CounterMax));
    for (const Cell& c : m_state.GetBoard())
        PaintCell(c, CellKind::Hint);
    if (const auto result = m_state.Result(m_seconds)) {
        EndGame(*result);
        return MoveResult::Ended;
    }
    return MoveResult::Placed;
}

void GameController::Undo() {
    if (!m_state.CanUndo())
        return;
    const Before before = Snapshot();
    m_state.Undo();
    Repaint(before);
}

void GameController::Redo() {
    if (!m_state.CanRedo())
        return;
    const Before before = Snapshot();
    m_state.Redo();
    Repaint(before);
}

void GameController::HintShown() {
    m_state.MarkHinted();
}

std::int16_t GameController::Score(int steps, int seconds, int w, int h) {
    return GameResult{w, h, steps, seconds, {}}.Score();
}

const char* GameController::AidLine(bool hinted, bool movesTakenBack) {
    if (hinted)
        return movesTakenBack ? HintAndUndoLine : HintLine;
    return movesTakenBack ? UndoLine : nullptr;
}

std::string GameController::EndText(const GameResult& r, bool qualifies) {
    if (const char* aid = AidLine(r.aids.hint, r.aids.undo))
        return std::string(r.Tour() ? TourText : StuckText) + "\r\n" + aid;
    if (r.Tour())
        return qualifies ? TourQualifiesText : TourTooSlowText;
    return qualifies ? StuckQualifiesText : StuckTooLowText;
}

void GameController::EndGame(const GameResult& result) {
    m_view.SetSurfaceEnabled(false);
    m_view.SetTickRunning(false);
    m_view.SetSettingsItemEnabled(true);

    if (result.aids.Any()) {
        // Helped: no score to judge, the file is not even read.
        m_view.ShowInfo(EndText(result, false));
        return;
    }
    const std::int16_t score = result.Score();
    const bool qualifies = m_scores.IsHighScore(score);
    m_view.ShowInfo(EndText(result, qualifies));
    if (qualifies) {
        m_view.SetMainWindowEnabled(false);
        if (!m_view.RecordScore(score))
            m_view.SetMainWindowEnabled(true);
    }
}

void GameController::Tick() {
    if (m_seconds < INT_MAX)
        ++m_seconds;
    m_view.ShowSeconds(std::min(m_seconds, CounterMax));
}
