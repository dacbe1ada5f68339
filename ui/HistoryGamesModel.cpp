#include "HistoryGamesModel.h"

#include "HistoryTexts.h"

void HistoryGamesModel::SetGames(std::vector<GameRecord> games) {
    beginResetModel();
    m_games = std::move(games);
    endResetModel();
}

const GameRecord& HistoryGamesModel::GameAt(int row) const {
    return m_games[m_games.size() - 1 - std::size_t(row)];
}

int HistoryGamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_games.size());
}

int HistoryGamesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant HistoryGamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Steps && index.column() <= Score
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const GameRecord& g = GameAt(index.row());
    switch (index.column()) {
    case When:
        return HistoryTexts::When(g.when);
    case Size:
        return HistoryTexts::Size(g.Width(), g.Height());
    case Outcome:
        return HistoryTexts::Outcome(g.outcome);
    case Steps:
        return g.Steps();
    case Time:
        return HistoryTexts::Seconds(g.seconds);
    case Score: {
        const auto s = g.Score();
        return s ? HistoryTexts::Count(int(*s)) : HistoryTexts::Count(std::nullopt);
    }
    case AidsUsed:
        return HistoryTexts::AidsUsed(g.GetAids());
    }
    return {};
}

QVariant HistoryGamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const names[Columns] = {"Дата и время", "Доска", "Итог",  "Ходов",
                                               "Время",        "Очки",  "Помощь"};
    return section >= 0 && section < Columns ? QString::fromUtf8(names[section]) : QVariant();
}
