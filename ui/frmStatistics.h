#pragma once

#include "GameRecord.h"
#include "HistoryStatistics.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class HistoryGamesModel;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class SizeMemoDelegate;

// "Статистика": the figures of the history for each board size played (the
// current size first) and the games one by one, the newest first. Both are
// tables a screen reader reads by row and column, with headers. The history
// is read afresh on every opening; the window writes it only to reset it.
class frmStatistics : public QDialog {
    Q_OBJECT
public:
    // w x h is the board size of the next game.
    frmStatistics(QWidget& owner, int w, int h);

    // The save dialog: the chosen file, or an empty text when the player
    // gave none. The platform's own unless a test set another.
    using SaveDialog = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void SetSaveDialog(SaveDialog dialog);

    // "Сохранить как…": the history as CSV, written whole or not at all.
    void cmdSave_Click();
    // "Сбросить": asks first; the old history is kept as a backup file.
    void cmdReset_Click();
    // "Повтор": the game on the games' current row in the replay window,
    // modal for this one.
    void cmdReplay_Click();

    const std::vector<SizeStatistics>& Figures() const { return m_figures; }
    // The game on the games table's current row, if any: the one "Повтор"
    // opens in the replay window.
    std::optional<GameRecord> SelectedGame() const;

    static const QStringList SizeHeaders;
    static const QString ResetQuestion;
    static const QString NoGamesText;

    QLabel* lblSizes = nullptr;
    QTableWidget* tblSizes = nullptr;
    QLabel* lblGames = nullptr;
    QTableView* tblGames = nullptr;
    QLabel* lblNote = nullptr;
    // Enabled while the games table has a current row.
    QPushButton* cmdReplay = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // Centred again as it shows (the tables settle their size only then),
    // with the focus in the figures.
    void showEvent(QShowEvent* event) override;

private:
    // Reads the history and fills both tables and the note.
    void Reload();
    void FillSizes();

    int m_width;
    int m_height;
    HistoryGamesModel* m_games = nullptr;
    SizeMemoDelegate* m_gamesDelegate = nullptr; // the games table's
    std::vector<SizeStatistics> m_figures;
};
