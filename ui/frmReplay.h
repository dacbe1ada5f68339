#pragma once

#include "GameResult.h"
#include "GameState.h"
#include "HintService.h"
#include "LostTourSearch.h"

#include <QDialog>
#include <QString>

#include <optional>

class BoardSurface;
class QKeyEvent;
class QLabel;
class QPushButton;

// A game that is over (or was left) shown again, placement by placement, on
// a board drawn as the game drew it. Left and Right (the buttons "Назад" and
// "Вперёд") step back and on, Home and End ("В начало", "В конец") jump to
// the start and the end; a screen reader hears every step as the name of
// the knight's cell ("Ход 5 из 23: C4"). The board only shows: its keyboard
// frame stands on the knight, and the buttons take no focus, so the keys
// stay with the board and every step is spoken.
//
// For a stuck game the tour solver, in the hint's worker threads, looks for
// the last placement after which a full tour was still possible
// (LostTourSearch); the replay goes on meanwhile, closing the window
// cancels it, and what it found is marked on its step: the cell the tour
// went on to carries the hint's mark. Enter (the button "К ходу N") goes
// there.
//
// The replay writes nothing: it holds a copy of the game and reaches no
// file, no table and no game in play.
class frmReplay : public QDialog {
    Q_OBJECT
public:
    // Opens the replay of game over owner, modal for it and centred on it,
    // at the start of the game; it deletes itself when closed. The
    // placements in effect are replayed; result gives the seconds and the
    // aids (its size and steps are the game's).
    static frmReplay* Open(QWidget& owner, const GameState& game, const GameResult& result);
    ~frmReplay() override;

    static const QString SearchingText;

    // What step k says, 0 <= k <= Steps(): the placement, and what is known
    // of the tour there.
    QString StepText(int k) const;
    // The search's finding for the game, in words.
    static QString LostText(const LostTourSearch& search);

    void ShowStep(int k);
    int Step() const { return m_step; }
    int Steps() const { return m_game.Steps(); }
    const GameState& Game() const { return m_game; }
    // What the board shows: the game after Step() placements.
    const GameState& Shown() const { return m_shown; }

    // The search of a stuck game, none for a tour or a game left; and
    // whether it still runs.
    const LostTourSearch* Search() const { return m_search ? &*m_search : nullptr; }
    bool Searching() const;
    // The solver's questions go through it; tests put another solver in
    // before the first event after Open.
    HintService& Probes() { return m_probes; }

    void cmdFirst_Click();
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdLost_Click();

    QLabel* lblSummary = nullptr;
    BoardSurface* picScr = nullptr;
    QLabel* lblStep = nullptr;
    QLabel* lblLost = nullptr;
    QPushButton* cmdFirst = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLast = nullptr;
    QPushButton* cmdLost = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmReplay(QWidget& owner, const GameState& game, const GameResult& result);
    QString SummaryText() const;
    // Draws the game after k placements (clamped to the game), no word said.
    void Draw(int k);
    // The replay's keys, wherever the focus is; false for any other key.
    bool StepKey(QKeyEvent* event);
    void AskNext();
    void Answered(const TourSolver::Result& result);
    void SearchOver();

    GameState m_game;
    GameResult m_result;
    GameState m_shown;
    int m_step = -1;
    std::optional<LostTourSearch> m_search;
    int m_asked = -1; // the placements of the position the solver thinks about
    HintService m_probes;
};
