#include "GameHistory.h"

#include "DataFolder.h"

#include <QDateTime>

namespace GameHistory {
namespace {
ScoreFileStatus& Failure() {
    static ScoreFileStatus status;
    return status;
}
} // namespace

std::filesystem::path File() {
    return DataFolder::Path() / "history.txt";
}

HistoryFile Open() {
    return HistoryFile(File());
}

RecordTime Now() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {
        d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), now.offsetFromUtc() / 60};
}

ScoreFileStatus Append(const GameRecord& record) {
    ScoreFileStatus st;
    if (DataFolder::Path().empty())
        st = {ScoreFileStatus::Kind::WriteFailed, "the system names no data folder", ENOENT};
    else if (!DataFolder::Ensure())
        st = {ScoreFileStatus::Kind::WriteFailed, "the data folder cannot be made", ENOTDIR};
    else
        st = Open().Append(record);
    if (!st.Ok())
        Failure() = st;
    return st;
}

ScoreFileStatus Append(const GameState& game, int seconds) {
    const auto record = GameRecord::Of(game, seconds, Now());
    if (!record)
        return ScoreFileStatus::Success();
    return Append(*record);
}

const ScoreFileStatus& LastFailure() {
    return Failure();
}

void ClearFailure() {
    Failure() = {};
}

} // namespace GameHistory
