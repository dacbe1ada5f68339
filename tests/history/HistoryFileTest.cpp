#include "HistoryFile.h"

#include "Files.h"
#include "HistoryGames.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QProcess>

#include <set>

#include <gtest/gtest.h>

using namespace HistoryGames;

namespace {

class HistoryFileTest : public testing::Test {
protected:
    TempDir m_dir;
    std::filesystem::path m_file = m_dir / "history.txt";
    HistoryFile m_history{m_file};

    HistoryFile::Contents Load() {
        HistoryFile::Contents c;
        const auto st = m_history.Load(&c);
        EXPECT_TRUE(st.Ok()) << st.reason;
        return c;
    }
};

TEST_F(HistoryFileTest, NoFileIsAnEmptyHistoryAndStaysAbsent) {
    const auto c = Load();
    EXPECT_TRUE(c.records.empty());
    EXPECT_EQ(c.skipped, 0u);
    EXPECT_FALSE(std::filesystem::exists(m_file));
}

TEST_F(HistoryFileTest, AppendsOneLinePerGameInOrder) {
    const GameRecord games[] = {Record(Tour(5, 5), 40, 1), Record(Stuck(5, 5, 9), 12, 2),
                                Record(Left(6, 6, 4), 3, 3)};
    std::string expected;
    for (const GameRecord& r : games) {
        ASSERT_TRUE(m_history.Append(r).Ok());
        expected += r.Line() + '\n';
        // What was there stays byte for byte: the file only grows.
        EXPECT_EQ(ReadBytes(m_file), expected);
    }
    const auto c = Load();
    EXPECT_EQ(c.skipped, 0u);
    ASSERT_EQ(c.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(c.records[i], games[i]);
    EXPECT_EQ(ReadBytes(m_file), expected) << "reading writes nothing";
}

TEST_F(HistoryFileTest, ATornLastLineIsSkippedAndTheNextGameStandsOnItsOwn) {
    const GameRecord a = Record(Tour(5, 5), 40, 1), b = Record(Stuck(5, 5, 9), 12, 2),
                     c = Record(Left(6, 6, 4), 3, 3);
    const std::string torn = b.Line().substr(0, 37); // the crash came mid-line
    WriteBytes(m_file, a.Line() + '\n' + torn);
    auto loaded = Load();
    ASSERT_EQ(loaded.records.size(), 1u);
    EXPECT_EQ(loaded.records[0], a);
    EXPECT_EQ(loaded.skipped, 1u);

    ASSERT_TRUE(m_history.Append(c).Ok());
    EXPECT_EQ(ReadBytes(m_file), a.Line() + '\n' + torn + '\n' + c.Line() + '\n');
    loaded = Load();
    ASSERT_EQ(loaded.records.size(), 2u);
    EXPECT_EQ(loaded.records[1], c);
    EXPECT_EQ(loaded.skipped, 1u);
}

TEST_F(HistoryFileTest, DamagedLinesAreSkippedAndNothingElseIsLost) {
    std::vector<GameRecord> games;
    for (int i = 0; i < 6; ++i)
        games.push_back(Record(Left(5, 5, i + 1), i, i));
    std::string bytes;
    for (std::size_t i = 0; i < games.size(); ++i) {
        std::string line = games[i].Line();
        if (i == 1)
            line[20] = 'X'; // a changed byte
        if (i == 3)
            line = "garbage \xff\xfe\x00 not a line" + std::string(1, '\0');
        bytes += line + (i == 4 ? "\r\n" : "\n");
        if (i == 2)
            bytes += "\n\n"; // blank lines are no games and no damage
    }
    WriteBytes(m_file, bytes);
    const auto c = Load();
    EXPECT_EQ(c.skipped, 2u);
    ASSERT_EQ(c.records.size(), 4u);
    EXPECT_EQ(c.records[0], games[0]);
    EXPECT_EQ(c.records[1], games[2]);
    EXPECT_EQ(c.records[2], games[4]);
    EXPECT_EQ(c.records[3], games[5]);
    EXPECT_EQ(ReadBytes(m_file), bytes);
}

// A long history is read in parts side by side: the games come back in the
// file's order, and damage anywhere, at a part's edge too, costs its line
// alone.
TEST_F(HistoryFileTest, ALongHistoryReadsInOrderWithEveryDamagedLineSkipped) {
    const GameState tour = Tour(8, 8);
    std::string bytes;
    std::vector<GameRecord> kept;
    std::size_t damaged = 0;
    for (int i = 0; bytes.size() < 5u << 20; ++i) {
        const GameRecord r = Record(tour, i);
        std::string line = r.Line();
        if (i % 997 == 5) {
            line[line.size() / 2] ^= 1;
            ++damaged;
        } else {
            kept.push_back(r);
        }
        bytes += line + '\n';
    }
    // The last line torn.
    bytes += kept.back().Line().substr(0, 50);
    ++damaged;
    for (std::size_t cut : {std::size_t(0), bytes.size() / 2, bytes.size() / 3})
        bytes[bytes.find('\n', cut) + 3] = '#'; // a line's start broken
    const HistoryFile::Contents c = HistoryFile::Parse(bytes);
    // Each cut breaks one line more; the rest come back in order.
    EXPECT_EQ(c.skipped + c.records.size(), kept.size() + damaged);
    EXPECT_EQ(c.skipped, damaged + 3);
    std::size_t at = 0;
    for (const GameRecord& r : c.records) {
        while (at < kept.size() && !(kept[at] == r))
            ++at;
        ASSERT_LT(at, kept.size()) << "a game out of order or never written";
        ++at;
    }
}

TEST_F(HistoryFileTest, AFolderInTheFilesPlaceIsReportedNotRead) {
    std::filesystem::create_directories(m_file);
    HistoryFile::Contents c;
    EXPECT_FALSE(m_history.Load(&c).Ok());
    EXPECT_FALSE(m_history.Append(Record(Tour(5, 5), 1)).Ok());
}

TEST_F(HistoryFileTest, MovingAsideKeepsTheOldHistoryWholeAndStartsAnew) {
    const RecordTime now{2026, 12, 26, 9, 41, 14, 60};
    std::filesystem::path backup;
    ASSERT_TRUE(m_history.MoveAside(now, &backup).Ok());
    EXPECT_TRUE(backup.empty()) << "no history, no backup";

    ASSERT_TRUE(m_history.Append(Record(Tour(5, 5), 40)).Ok());
    const std::string first = ReadBytes(m_file);
    ASSERT_TRUE(m_history.MoveAside(now, &backup).Ok());
    EXPECT_EQ(backup, m_dir / "history-20261226-094114.txt");
    EXPECT_EQ(ReadBytes(backup), first);
    EXPECT_FALSE(std::filesystem::exists(m_file));
    EXPECT_TRUE(Load().records.empty());

    // A second reset in the same second never overwrites the first backup.
    ASSERT_TRUE(m_history.Append(Record(Stuck(5, 5, 9), 12)).Ok());
    const std::string second = ReadBytes(m_file);
    ASSERT_TRUE(m_history.MoveAside(now, &backup).Ok());
    EXPECT_EQ(backup, m_dir / "history-20261226-094114-2.txt");
    EXPECT_EQ(ReadBytes(backup), second);
    EXPECT_EQ(ReadBytes(m_dir / "history-20261226-094114.txt"), first);
}

// Two real processes append at once; every record of both lands whole.
TEST_F(HistoryFileTest, TwoCopiesAppendingAtOnceLoseNothing) {
    constexpr int Count = 2000;
    QProcess a, b;
    for (QProcess* p : {&a, &b}) {
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--append"), QString::fromStdU16String(m_file.u16string()),
                  QString::number(Count), QString::number(p == &a ? 1 : 2)});
    }
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForStarted(30000)) << p->errorString().toStdString();
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(30000)) << "no ready from the other copy";
        EXPECT_EQ(p->readLine().trimmed().toStdString(), "ready");
    }
    // QProcess sends what it was given only from its waits: both go out
    // before either copy is waited for.
    for (QProcess* p : {&a, &b}) {
        p->write("go\n");
        p->closeWriteChannel();
    }
    for (QProcess* p : {&a, &b})
        ASSERT_TRUE(p->bytesToWrite() == 0 || p->waitForBytesWritten(30000));
    for (QProcess* p : {&a, &b}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
    const auto c = Load();
    EXPECT_EQ(c.skipped, 0u);
    EXPECT_EQ(c.records.size(), std::size_t(2 * Count));
    std::set<int> seen;
    for (const GameRecord& r : c.records)
        seen.insert(r.seconds);
    int missing = 0;
    for (int tag : {1, 2})
        for (int i = 0; i < Count; ++i)
            missing += !seen.count(tag * 100000 + i);
    EXPECT_EQ(missing, 0);
}

} // namespace
