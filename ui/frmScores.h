#pragma once

#include "HighScores.h"
#include "ScoresOwner.h"

#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class ScoresTable;

// The champions: the five rows of the high-score table with places, names,
// scores and their total. Modeless, but the main window stays disabled
// while it is open and is enabled again however it closes.
class frmScores : public QDialog {
    Q_OBJECT
public:
    // "Чемпионы...": disables the main window, loads and shows the table.
    static frmScores* Browse(ScoresOwner& owner);
    // A qualifying score at the end of a game: stores it under "Аноним" and
    // opens its row for the player's name. Returns the open window, or null
    // when the score entered no row or the file could not be read; the
    // caller then enables the main window itself.
    static frmScores* AddScore(ScoresOwner& owner, std::int16_t score);

    void ShowScores();
    void cmdOK_Click();

    // The row whose name is being entered; -1 while browsing.
    std::int16_t EditIndex = -1;

    std::array<QLabel*, HighScores::Rows> lblPlace{};
    std::array<QLineEdit*, HighScores::Rows> txtName{};
    std::array<QLabel*, HighScores::Rows> lblScore{};
    QLabel* lblScoreTotal = nullptr;
    QPushButton* cmdOK = nullptr;
    // The same cells for a screen reader, by row and column.
    ScoresTable* tblScores = nullptr;
    // Said to a screen reader once the name is stored.
    static const QString SavedText;

    const HighScores& Table() const { return m_table; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void reject() override; // Esc: the one button is also the cancel button

private:
    explicit frmScores(ScoresOwner& owner);
    void ShowOpened();
    // The new score's row takes the player's name.
    void OpenRow(int row);
    // Asks again to store a score that waits for another game's player.
    void RecordWaiting();
    // Whether the name went into the file; a failure is shown.
    bool StoreName();
    void ReportFailure(const ScoreFileStatus& status);
    // What happened to this game's score, in an information box.
    void Tell(const QString& text);
    // A box over this window, or over the main one while this is hidden.
    void Say(QMessageBox::Icon icon, const QString& text);

    ScoresOwner& m_owner;
    HighScores m_table;
    std::int16_t m_newScore = 0; // this game's score, while its name is entered
    // Runs while the score waits for another game's player to name a row:
    // that game's lock is asked about, as it gives no sign when it goes.
    QTimer m_waiting;
    static constexpr int WaitingPoll = 200; // milliseconds
};
