#pragma once

#include "BoardView.h"
#include "GameController.h"
#include "HintService.h"
#include "OptionsOwner.h"
#include "ScoresOwner.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <utility>

class ArtLabel;
class BoardSurface;
class GameKeeper;
class PauseCover;
class QAction;
class QMenuBar;
class QTimer;
class ctl3Digits;
class frmScores;

// The main window: the menu, the counters' bar and the board surface. It
// owns the game controller and is its BoardView.
class frmMain : public QWidget, public BoardView, public ScoresOwner, public OptionsOwner {
    Q_OBJECT
public:
    // scoreFile is the high-score file, "hs.dat" in the working folder.
    explicit frmMain(std::filesystem::path scoreFile = "hs.dat");
    ~frmMain() override;

    // The board size of the next new game.
    int FieldWidth() const override { return m_controller.FieldWidth; }
    int FieldHeight() const override { return m_controller.FieldHeight; }
    void SetFieldWidth(int w) override { m_controller.FieldWidth = w; }
    void SetFieldHeight(int h) override { m_controller.FieldHeight = h; }
    QWidget& OwnerWindow() override { return *this; }

    void mnuGameNew_Click() override;
    // "Подсказка": asks the hint service about the position; the game goes
    // on meanwhile.
    void mnuGameHint_Click();
    // "Отменить ход" and "Вернуть ход": the controller's Undo and Redo.
    void mnuGameUndo_Click();
    void mnuGameRedo_Click();
    // "Повтор последней игры...": the game that ended last, in a replay
    // window; offered while no game runs, so that no clock runs behind it.
    void mnuGameReplay_Click();
    // "Пауза": the board covered and the clock standing, or the game going
    // on again; offered while a game runs.
    void mnuGamePause_Click();
    void mnuGameOptions_Click();
    void mnuGameScores_Click();
    // "Статистика": the figures of the history, per board size.
    void mnuGameStatistics_Click();
    void mnuGameExit_Click();
    void mnuHelpAbout_Click();

    // BoardView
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

    const GameController& Controller() const { return m_controller; }
    HintService& Hints() { return m_hints; }
    static const QString NoTourText;
    static const QString UndecidedText;
    // Said to a screen reader when F2 finds no knight to ask about.
    static const QString NoKnightText;
    // Said to a screen reader for a greyed item's key: F2 with no game,
    // Ctrl+Z or Ctrl+Y with nothing to take back or bring back.
    static const QString NoGameHintText;
    static const QString NothingToUndoText;
    static const QString NothingToRedoText;
    // Said for those keys while the game is paused.
    static const QString PausedText;
    // Ctrl+R with no game ended yet, and during a game.
    static const QString NoReplayText;
    static const QString ReplayWaitsText;
    // Said when the first placement is taken back and no knight stands.
    static const QString FirstUndoneText;
    // The main window's description: how to begin, and the time key.
    static const QString StartText;
    // Said for Ctrl+T: the seconds and the placements.
    QString TimeText() const;
    // Said of a new game: its board size.
    QString NewGameText() const;
    const std::filesystem::path& ScoreFile() const override { return m_scoreFile; }
    // The open scores window, if any.
    frmScores* ScoresWindow() const;
    bool IsPaused() const { return m_paused; }
    GameKeeper& Keeper() { return *m_keeper; }

    // The controls, named as the other windows and the tests know them.
    QMenuBar* menuBar = nullptr;
    QWidget* client = nullptr; // everything below the menu
    QWidget* fraTop = nullptr;
    ArtLabel* imgTime = nullptr;
    ctl3Digits* digTime = nullptr;
    ctl3Digits* digSteps = nullptr;
    ArtLabel* imgStep = nullptr;
    BoardSurface* picScr = nullptr;
    PauseCover* picPause = nullptr; // over picScr while paused
    QTimer* tmrTimer = nullptr;
    QAction* mnuGameNew = nullptr;
    QAction* mnuGameHint = nullptr;
    QAction* mnuGameUndo = nullptr;
    QAction* mnuGameRedo = nullptr;
    QAction* mnuGameReplay = nullptr;
    QAction* mnuGamePause = nullptr;
    QAction* mnuGameOptions = nullptr;
    QAction* mnuGameScores = nullptr;
    QAction* mnuGameStatistics = nullptr;
    QAction* mnuGameExit = nullptr;
    QAction* mnuHelpAbout = nullptr;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Keys no item took: a greyed item's key says why it does nothing.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu();
    void BuildClient();
    void Connect();
    void CentreOnScreen();
    // After every call into the controller: a hint about a position that
    // changed goes (the mark and any answer on its way), and the items
    // that depend on the game are offered as the controller says.
    void Sync();
    // The position a hint was about is gone: the mark goes, and so does an
    // answer still on its way.
    void DropHint();
    // A cell chosen by the mouse (fromKeys false) or the keys.
    void AfterChoice(MoveResult result, bool fromKeys);
    void ShowHint(const TourSolver::Result& result);
    // Says a result to a screen reader; refused: the system beeps too.
    void Tell(const QString& text, bool refused = false);
    // A game that ended goes to the history once, as soon as it ends (from
    // Sync, before its end box opens).
    void RecordEnd();

    // The game in progress kept between runs and the pause; see HACKING.md.
    void BuildPause();
    // At the start: a kept game comes back paused, at its own size.
    void RestoreKeptGame();
    // The kept copy follows the game: written while it runs, removed
    // when it is over or replaced.
    void KeepGame();
    // The board covered, the clock stopped with its part of a second kept;
    // line is said on the cover.
    void Pause(const QString& line = {});
    void Continue();
    // The timer runs while the controller wants it and the game is not
    // paused; a second begun before a pause runs on from where it stood.
    void ApplyTick();
    // The milliseconds of the current second gone by.
    int TickMillis() const;

    std::filesystem::path m_scoreFile;
    GameController m_controller;
    QPointer<frmScores> m_scores;
    HintService m_hints;
    QAction* m_timeKey = nullptr; // Ctrl+T, in no menu
    unsigned m_seenRevision = 0;  // the controller's revision Sync last saw
    std::optional<std::pair<GameState, GameResult>> m_lastGame; // the last that ended
    GameKeeper* m_keeper = nullptr;
    bool m_paused = false;
    bool m_tickWanted = false;  // the controller's SetTickRunning
    int m_tickDone = 0;         // milliseconds of the second gone by while the timer stands
    bool m_endRecorded = false; // this game's end is in the history
};
