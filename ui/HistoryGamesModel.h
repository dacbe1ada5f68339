#pragma once

#include "GameRecord.h"

#include <QAbstractTableModel>

#include <vector>

// The games of the history as a table, the newest first: one row per
// game, its texts made only when a row is shown, so that a long history
// opens at once.
class HistoryGamesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { When, Size, Outcome, Steps, Time, Score, AidsUsed, Columns };

    explicit HistoryGamesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetGames(std::vector<GameRecord> games);
    const std::vector<GameRecord>& Games() const { return m_games; }
    // The game shown on a row.
    const GameRecord& GameAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<GameRecord> m_games; // oldest first, as in the file
};
