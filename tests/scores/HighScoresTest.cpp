#include "HighScores.h"

#include "BareScoreGame.h"
#include "Cp1251.h"
#include "Files.h"
#include "ScoreFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

class HighScoresTest : public testing::Test {
protected:
    std::filesystem::path File() const { return dir / "hs.dat"; }
    std::vector<int> ScoresInMemory() const {
        std::vector<int> v;
        for (const ScoreEntry& e : table.Scores())
            v.push_back(e.Score);
        return v;
    }
    void WriteTable(const std::vector<int>& scores) {
        std::string bytes;
        for (int s : scores)
            bytes += Record("Row" + std::to_string(s), s);
        WriteBytes(File(), bytes);
    }

    TempDir dir;
    HighScores table{dir / "hs.dat"};
};

TEST_F(HighScoresTest, MissingFileIsCreatedWithTheDefaultTable) {
    ASSERT_TRUE(table.LoadScores().Ok());
    const std::string bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(ScoresInMemory(), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(table.Total(), 15);
    HighScores again(File());
    ASSERT_TRUE(again.LoadScores().Ok());
    EXPECT_EQ(again.Scores(), HighScores::DefaultTable());
    for (const ScoreEntry& e : HighScores::DefaultTable())
        EXPECT_LE(cp1251::FromUtf8(e.Name).size(), 10u) << e.Name;
}

TEST_F(HighScoresTest, EmptyFileGetsTheDefaultTable) {
    WriteBytes(File(), "");
    ASSERT_TRUE(table.LoadScores().Ok());
    EXPECT_EQ(ReadBytes(File()),
              std::string(reinterpret_cast<const char*>(
                              HighScores::Encode(HighScores::DefaultTable()).data()),
                          60));
}

TEST_F(HighScoresTest, RecordIsWindows1251NameFilledWithSpacesThenLittleEndianScore) {
    WriteTable({9, 8, 7, 6, 5});
    ASSERT_TRUE(table.LoadScores().Ok());
    table.SetName(0, "Конь");
    table.InsertAt(1, -2);
    table.InsertAt(4, 7);
    ASSERT_TRUE(table.SaveScores().Ok());
    const std::string bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 60u);
    EXPECT_EQ(bytes.substr(0, 12), std::string("\xCA\xEE\xED\xFC      \x09\x00", 12));
    EXPECT_EQ(bytes.substr(12, 12), std::string("\xC0\xED\xEE\xED\xE8\xEC    \xFE\xFF", 12));
    EXPECT_EQ(bytes.substr(48, 12), std::string("\xC0\xED\xEE\xED\xE8\xEC    \x07\x00", 12));
}

TEST_F(HighScoresTest, NamesLoseSurroundingSpacesWhenRead) {
    WriteBytes(File(), Record("  Vasya", 300) + Record(" a b", 200) + Record("", 100) +
                           Record("0123456789", -1) + Record("\x98", 0));
    ASSERT_TRUE(table.LoadScores().Ok());
    const auto& s = table.Scores();
    EXPECT_EQ(s[0].Name, "Vasya");
    EXPECT_EQ(s[1].Name, "a b");
    EXPECT_EQ(s[2].Name, "");
    EXPECT_EQ(s[3].Name, "0123456789");
    EXPECT_EQ(s[3].Score, -1);
    EXPECT_EQ(s[4].Name, "\u0098"); // the byte with no letter, kept as itself
}

TEST_F(HighScoresTest, NameIsStoredAsTheFileWillHoldIt) {
    WriteTable({5, 4, 3, 2, 1});
    ASSERT_TRUE(table.LoadScores().Ok());
    table.SetName(0, "  Пётр  ");
    table.SetName(1, "Чрезвычайно длинное");
    table.SetName(2, "漢字");
    EXPECT_EQ(table.Scores()[0].Name, "  Пётр  ");
    EXPECT_EQ(table.Scores()[1].Name, "Чрезвычайн");
    EXPECT_EQ(table.Scores()[2].Name, "??");
    ASSERT_TRUE(table.SaveScores().Ok());
    HighScores again(File());
    ASSERT_TRUE(again.LoadScores().Ok());
    EXPECT_EQ(again.Scores()[0].Name, "Пётр");
    EXPECT_EQ(again.Scores()[1].Name, "Чрезвычайн");
}

struct InsertCase {
    const char* name;
    std::vector<int> before;
    int score;
    int row; // -1: enters no row
    std::vector<int> after;
};

void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

class InsertTest : public HighScoresTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, PutsTheScoreAboveEqualRows) {
    const InsertCase& c = GetParam();
    WriteTable(c.before);
    const std::string fileBefore = ReadBytes(File());
    EXPECT_EQ(table.IsHighScore(c.score), c.row >= 0);
    const auto row = table.Insert(static_cast<std::int16_t>(c.score));
    EXPECT_EQ(row.value_or(-1), c.row);
    EXPECT_EQ(ScoresInMemory(), c.after);
    if (row) {
        EXPECT_EQ(table.Scores()[static_cast<std::size_t>(*row)].Name, "Аноним");
    }
    EXPECT_EQ(ReadBytes(File()), fileBefore); // the caller saves
}

INSTANTIATE_TEST_SUITE_P(
    Tables, InsertTest,
    testing::Values(InsertCase{"TieGoesAbove", {40, 30, 30, 10, 5}, 30, 1, {40, 30, 30, 30, 10}},
                    InsertCase{"TooLow", {40, 30, 30, 10, 5}, 4, -1, {40, 30, 30, 10, 5}},
                    InsertCase{"EqualToTheLowest", {40, 30, 30, 10, 5}, 5, 4, {40, 30, 30, 10, 5}},
                    InsertCase{"NewBest", {40, 30, 30, 10, 5}, 41, 0, {41, 40, 30, 30, 10}},
                    InsertCase{"ZeroAgainstPositives", {5, 4, 3, 2, 1}, 0, -1, {5, 4, 3, 2, 1}},
                    InsertCase{"ZeroAgainstAZero", {5, 4, 3, 2, 0}, 0, 4, {5, 4, 3, 2, 0}},
                    InsertCase{"ZeroAgainstANegative", {5, 4, 3, 2, -7}, 0, 4, {5, 4, 3, 2, 0}}),
    [](const testing::TestParamInfo<InsertCase>& i) { return i.param.name; });

struct ShortFileCase {
    const char* name;
    std::string bytes;
    std::vector<int> scores;
};

void PrintTo(const ShortFileCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortFileTest : public HighScoresTest, public testing::WithParamInterface<ShortFileCase> {};

// Missing rows never rank above the rows that were read.
TEST_P(ShortFileTest, KeepsItsWholeRecordsInOrderAndIsNotWritten) {
    const ShortFileCase& c = GetParam();
    WriteBytes(File(), c.bytes);
    ASSERT_TRUE(table.LoadScores().Ok());
    EXPECT_EQ(ScoresInMemory(), c.scores);
    EXPECT_EQ(table.Scores()[4].Name, HighScores::DefaultTable()[4].Name);
    EXPECT_EQ(ReadBytes(File()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ShortFileTest,
    testing::Values(ShortFileCase{"HighRowsThenDefaults",
                                  Record("Один", 900) + Record("Два", 800) + "\x01\x02",
                                  {900, 800, 3, 2, 1}},
                    ShortFileCase{"LowRowsPullTheDefaultsDown",
                                  Record("Один", 2) + Record("Два", 0) + "\x01",
                                  {2, 0, 0, 0, 0}},
                    ShortFileCase{"NegativeRow", Record("Один", -40), {-40, -40, -40, -40, -40}},
                    ShortFileCase{"NoWholeRecord", "\x01\x02\x03", {5, 4, 3, 2, 1}}),
    [](const testing::TestParamInfo<ShortFileCase>& i) { return i.param.name; });

// A row nobody changed is written back byte for byte: names with leading
// spaces, the letterless byte 0x98, any fill.
TEST_F(HighScoresTest, UntouchedRowsKeepTheirBytes) {
    const std::vector<std::string> rows = {
        Record("  Vasya", 300), Record("\x98\x98 x\x98", 200), Record("a\tb  c", 100),
        Record(std::string("\0\x01z", 3), 50), Record("Last", 10)};
    std::string bytes;
    for (const std::string& r : rows)
        bytes += r;
    WriteBytes(File(), bytes + "tail");
    ScoreFileStatus st;
    ASSERT_EQ(table.RecordScore(150, &st), 2);
    ASSERT_TRUE(st.Ok());
    std::string expected =
        rows[0] + rows[1] + Record(cp1251::FromUtf8("Аноним"), 150) + rows[2] + rows[3] + "tail";
    EXPECT_EQ(ReadBytes(File()), expected);
    ASSERT_EQ(table.StoreName("Пётр", &st), 2);
    expected.replace(24, 12, Record(cp1251::FromUtf8("Пётр"), 150));
    EXPECT_EQ(ReadBytes(File()), expected);
}

// Two games from one folder: each qualifies, then its player names the row.
// B is another copy of this program, which waits while A's player types,
// or a program that keeps to the bare file format and writes in between.
enum class Named { Yes, PushedOut };

struct InterleaveCase {
    const char* name;
    std::vector<int> table; // the file's scores before; empty: the default table
    int scoreA, scoreB;
    bool bBare;                     // B knows nothing of the naming lock
    const char* bName;              // what B's player types
    bool bNamesFirst;               // a bare B names its row before A does
    std::vector<std::string> names; // rows 0..4 afterwards
    Named a = Named::Yes;           // what became of A's name
};

void PrintTo(const InterleaveCase& c, std::ostream* os) {
    *os << c.name;
}

class InterleaveTest : public HighScoresTest, public testing::WithParamInterface<InterleaveCase> {};

TEST_P(InterleaveTest, EachGameNamesItsOwnRow) {
    const InterleaveCase& c = GetParam();
    if (!c.table.empty())
        WriteTable(c.table);
    HighScores a(File());
    ScoreFileStatus st;
    const auto rowA = a.RecordScore(std::int16_t(c.scoreA), &st);
    ASSERT_TRUE(rowA) << st.reason;
    std::optional<int> namedA;
    HighScores::Table last{}; // what the game that named last shows
    const auto nameA = [&] {
        namedA = a.StoreName("Aaa", &st);
        ASSERT_TRUE(st.Ok()) << st.reason;
    };
    if (c.bBare) {
        BareScoreGame b(File());
        b.WaitForTheClock();
        ASSERT_TRUE(b.Add(std::int16_t(c.scoreB)));
        if (c.bNamesFirst) {
            b.WaitForTheClock();
            b.Name(c.bName);
        }
        nameA();
        last = a.Scores();
        if (!c.bNamesFirst)
            b.Name(c.bName);
    } else {
        HighScores b(File());
        const std::string before = ReadBytes(File());
        bool waiting = false;
        EXPECT_FALSE(b.RecordScore(std::int16_t(c.scoreB), &st, &waiting));
        EXPECT_TRUE(waiting);
        EXPECT_TRUE(st.Ok());
        EXPECT_EQ(ReadBytes(File()), before); // nothing stored while A's player types
        nameA();
        ASSERT_TRUE(b.RecordScore(std::int16_t(c.scoreB), &st, &waiting)) << st.reason;
        EXPECT_FALSE(waiting);
        ASSERT_TRUE(b.StoreName(c.bName, &st));
        last = b.Scores();
    }
    EXPECT_EQ(namedA.has_value(), c.a == Named::Yes);
    HighScores file(File());
    ASSERT_TRUE(file.LoadScores().Ok());
    std::vector<std::string> names;
    for (const ScoreEntry& e : file.Scores())
        names.push_back(e.Name);
    EXPECT_EQ(names, c.names);
    // The last of this program's games to name shows the file as it is now.
    if (!c.bBare || c.bNamesFirst) {
        EXPECT_EQ(last, file.Scores());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, InterleaveTest,
    testing::Values(InterleaveCase{"EqualScores",
                                   {},
                                   11,
                                   11,
                                   false,
                                   "Bbb",
                                   false,
                                   {"Bbb", "Aaa", "Конь Огонь", "Слон", "Ладья"}},
                    // B's equal score, stored once A's player has named the row,
                    // pushes it out; B keeps the default name, and A's "Aaa" lands on
                    // no row of B's.
                    InterleaveCase{"EqualScoreOnTheLastRowKeptAnonymous",
                                   {50, 40, 30, 20, 10},
                                   11,
                                   11,
                                   false,
                                   "Аноним",
                                   false,
                                   {"Row50", "Row40", "Row30", "Row20", "Аноним"}},
                    InterleaveCase{"BetterB",
                                   {},
                                   11,
                                   20,
                                   false,
                                   "Bbb",
                                   false,
                                   {"Bbb", "Aaa", "Конь Огонь", "Слон", "Ладья"}},
                    InterleaveCase{"WorseB",
                                   {},
                                   20,
                                   11,
                                   false,
                                   "Bbb",
                                   false,
                                   {"Aaa", "Bbb", "Конь Огонь", "Слон", "Ладья"}},
                    // A bare program's better score moves A's row down one.
                    InterleaveCase{"BareBetterScorePushesADown",
                                   {50, 40, 30, 11, 5},
                                   11,
                                   45,
                                   true,
                                   "Аноним",
                                   true,
                                   {"Row50", "Аноним", "Row40", "Row30", "Aaa"}},
                    // Its equal score goes above A's, and the order of the rows still
                    // tells them apart.
                    InterleaveCase{"BareEqualScoreAbove",
                                   {},
                                   11,
                                   11,
                                   true,
                                   "Bbb",
                                   true,
                                   {"Bbb", "Aaa", "Конь Огонь", "Слон", "Ладья"}},
                    // Its equal score pushes A's out, and its row reads exactly as A's
                    // did: A's name goes nowhere rather than onto B's row.
                    InterleaveCase{"BareEqualScorePushesAOutUnnamed",
                                   {100, 90, 80, 70, 5},
                                   11,
                                   11,
                                   true,
                                   "Аноним",
                                   false,
                                   {"Row100", "Row90", "Row80", "Row70", "Аноним"},
                                   Named::PushedOut},
                    InterleaveCase{"BareEqualScorePushesAOutNamed",
                                   {100, 90, 80, 70, 5},
                                   11,
                                   11,
                                   true,
                                   "Bbb",
                                   true,
                                   {"Row100", "Row90", "Row80", "Row70", "Bbb"},
                                   Named::PushedOut}),
    [](const testing::TestParamInfo<InterleaveCase>& i) { return i.param.name; });

// Five games end with one score on a table they fill. The first to get
// there stores its score; the others store nothing until it has named its
// row, and then one by one: the names land newest on top.
TEST_F(HighScoresTest, FiveEqualScoresNameTheirOwnRowsOneAfterAnother) {
    std::vector<HighScores> games;
    for (int i = 0; i < HighScores::Rows; ++i)
        games.emplace_back(File());
    ScoreFileStatus st;
    for (int i = 0; i < HighScores::Rows; ++i) {
        const auto row = games[std::size_t(i)].RecordScore(7, &st);
        ASSERT_EQ(row, 0) << "game " << i;
        for (int j = i + 1; j < HighScores::Rows; ++j) {
            bool waiting = false;
            EXPECT_FALSE(games[std::size_t(j)].RecordScore(7, &st, &waiting));
            EXPECT_TRUE(waiting) << "game " << j << " while game " << i << " names";
        }
        ASSERT_EQ(games[std::size_t(i)].StoreName("G" + std::to_string(i), &st), 0);
    }
    ASSERT_TRUE(table.LoadScores().Ok());
    for (int r = 0; r < HighScores::Rows; ++r)
        EXPECT_EQ(table.Scores()[std::size_t(r)].Name, "G" + std::to_string(4 - r));
}

// The file holds the format's bytes only: every new row is "Аноним" and
// four spaces, however many rows of its score the table already holds.
TEST_F(HighScoresTest, NewRowsAreTheDefaultNameLeftAligned) {
    for (int i = 0; i < HighScores::Rows; ++i) {
        ScoreFileStatus st;
        ASSERT_EQ(table.RecordScore(11, &st), 0) << st.reason;
        EXPECT_EQ(ReadBytes(File()).substr(0, 12), Record(cp1251::FromUtf8("Аноним"), 11))
            << "equal score " << i;
        ASSERT_EQ(table.StoreName("Аноним", &st), 0);
    }
    EXPECT_EQ(ReadBytes(File()), [] {
        std::string all;
        for (int i = 0; i < HighScores::Rows; ++i)
            all += Record(cp1251::FromUtf8("Аноним"), 11);
        return all;
    }());
}

TEST_F(HighScoresTest, ARowPushedOutOfTheTableIsNotNamed) {
    HighScores a(File());
    ScoreFileStatus st;
    ASSERT_EQ(a.RecordScore(1, &st), 4); // the default table's last place
    BareScoreGame b(File());
    for (int i = 0; i < 5; ++i) {
        b.WaitForTheClock();
        ASSERT_TRUE(b.Add(std::int16_t(50 + i)));
    }
    const std::string before = ReadBytes(File());
    EXPECT_FALSE(a.StoreName("Aaa", &st));
    EXPECT_TRUE(st.Ok());
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(a.Scores()[0].Score, 54);
}

// The naming lock is the system's on the file beside the table: it goes
// with the game that named its row, or that was closed or destroyed.
TEST_F(HighScoresTest, TheNamingLockGoesWithTheGame) {
    ScoreFileStatus st;
    bool waiting = false;
    {
        HighScores a(File());
        ASSERT_EQ(a.RecordScore(9, &st), 0);
        EXPECT_TRUE(std::filesystem::exists(a.NamingLockFile()));
        EXPECT_FALSE(table.RecordScore(8, &st, &waiting));
        EXPECT_TRUE(waiting);
    } // closed without a name: its score stays under the default name
    EXPECT_EQ(table.RecordScore(8, &st, &waiting), 1);
    EXPECT_FALSE(waiting);
    HighScores c(File());
    EXPECT_FALSE(c.RecordScore(100, &st, &waiting));
    EXPECT_TRUE(waiting);
    ASSERT_EQ(table.StoreName("Восемь", &st), 1);
    EXPECT_EQ(c.RecordScore(100, &st, &waiting), 0);
}

// A game stopped while it holds the lock holds up another one only for a
// few seconds; then the other reports the file busy and changes nothing.
TEST_F(HighScoresTest, AHeldLockEndsInABusyFile) {
    ASSERT_TRUE(table.LoadScores().Ok());
    const std::string before = ReadBytes(File());
    ScoreFile holder;
    ASSERT_TRUE(
        holder.Open(File(), ScoreFile::Mode::ReadWrite, ScoreFileStatus::Kind::WriteFailed).Ok());
    HighScores other(File());
    other.SetLockWait(std::chrono::milliseconds(30));
    ScoreFileStatus st;
    EXPECT_FALSE(other.RecordScore(99, &st));
    EXPECT_EQ(st.error, EBUSY);
    EXPECT_EQ(ReadBytes(File()), before);
    ASSERT_TRUE(holder.Close().Ok());
    EXPECT_EQ(other.RecordScore(99, &st), 0); // free again
}

// Games in two threads record and name scores as fast as they can; each
// read, change and write holds the file's lock, so none is lost. Without
// the lock about every other round loses a score, so there are several.
TEST_F(HighScoresTest, ConcurrentGamesLoseNoScore) {
    constexpr int Rounds = 10, PerGame = 1000;
    const auto play = [&](int parity, const char* name) {
        HighScores t(File());
        for (int i = 0; i < PerGame; ++i) {
            const auto score = std::int16_t(2 * i + parity);
            ScoreFileStatus st;
            bool waiting = true;
            std::optional<int> row;
            while (waiting) { // the other game is naming its row
                row = t.RecordScore(score, &st, &waiting);
                ASSERT_TRUE(st.Ok()) << st.reason;
                if (waiting)
                    std::this_thread::yield();
            }
            if (row)
                t.StoreName(name, &st);
        }
    };
    for (int round = 0; round < Rounds; ++round) {
        std::filesystem::remove(File());
        std::thread even(play, 0, "Even"), odd(play, 1, "Odd");
        even.join();
        odd.join();
        ASSERT_TRUE(table.LoadScores().Ok());
        ASSERT_EQ(ScoresInMemory(), (std::vector<int>{1999, 1998, 1997, 1996, 1995}))
            << "round " << round;
        for (const ScoreEntry& e : table.Scores())
            ASSERT_EQ(e.Name, e.Score % 2 ? "Odd" : "Even") << e.Score << ", round " << round;
    }
}

TEST_F(HighScoresTest, SavingKeepsWhatFollowsTheTable) {
    WriteTable({5, 4, 3, 2, 1});
    WriteBytes(File(), ReadBytes(File()) + "tail");
    ASSERT_TRUE(table.LoadScores().Ok());
    table.InsertAt(0, 99);
    ASSERT_TRUE(table.SaveScores().Ok());
    const std::string bytes = ReadBytes(File());
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes.substr(60), "tail");
    EXPECT_EQ(bytes.substr(10, 2), std::string("\x63\x00", 2));
}

TEST_F(HighScoresTest, FolderInPlaceOfTheFileFailsAndKeepsTheTable) {
    WriteTable({50, 40, 30, 20, 10});
    ASSERT_TRUE(table.LoadScores().Ok());
    std::filesystem::remove(File());
    std::filesystem::create_directory(File());

    // The folder is the reason on every system (Windows itself answers
    // "access denied").
    const ScoreFileStatus read = table.LoadScores();
    EXPECT_EQ(read.kind, ScoreFileStatus::Kind::ReadFailed);
    EXPECT_EQ(read.error, EISDIR);
    EXPECT_FALSE(read.reason.empty());
    EXPECT_EQ(ScoresInMemory(), (std::vector<int>{50, 40, 30, 20, 10}));

    const ScoreFileStatus write = table.SaveScores();
    EXPECT_EQ(write.kind, ScoreFileStatus::Kind::WriteFailed);
    EXPECT_EQ(write.error, EISDIR);
    EXPECT_FALSE(write.reason.empty());

    ScoreFileStatus st;
    EXPECT_FALSE(table.Insert(60, &st));
    EXPECT_EQ(st.kind, ScoreFileStatus::Kind::ReadFailed);
    // Judged against the default table, whatever the table in memory holds.
    EXPECT_TRUE(table.IsHighScore(1));
    EXPECT_FALSE(table.IsHighScore(0));
}

// A folder whose name no 8-bit code page holds: on Windows the file is
// opened by its wide-character name.
TEST_F(HighScoresTest, FolderNamedInAnyScriptHoldsTheFile) {
    const std::filesystem::path folder = dir.Path() / std::filesystem::path(u8"Рекорды 漢字 ψ");
    std::filesystem::create_directory(folder);
    HighScores t(folder / "hs.dat");
    ScoreFileStatus st;
    ASSERT_EQ(t.RecordScore(77, &st), 0) << st.reason;
    ASSERT_EQ(t.StoreName("Юля", &st), 0) << st.reason;
    EXPECT_EQ(ReadBytes(folder / "hs.dat").substr(0, 12), Record(cp1251::FromUtf8("Юля"), 77));
    HighScores again(folder / "hs.dat");
    ASSERT_TRUE(again.LoadScores().Ok());
    EXPECT_EQ(again.Scores()[0].Name, "Юля");
}

// Something that is no file in the file's place: opening it must neither
// block (a pipe with no writer held the game for good) nor write to it (a
// device took the score and lost it); it is reported as the folder is.
struct PlaceCase {
    const char* name;
    // Puts the thing in the file's place; answers the path to open.
    std::function<std::filesystem::path(const std::filesystem::path& file)> make;
    bool isFile; // a regular file behind it: used as one
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaceTest : public HighScoresTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, OnlyARegularFileHoldsTheTable) {
    const PlaceCase& c = GetParam();
    const std::filesystem::path file = c.make(File());
    HighScores t(file);
    if (c.isFile) {
        ScoreFileStatus st;
        ASSERT_EQ(t.RecordScore(77, &st), 0) << st.reason;
        ASSERT_EQ(t.StoreName("Юля", &st), 0) << st.reason;
        EXPECT_EQ(ReadBytes(file).substr(0, 12), Record(cp1251::FromUtf8("Юля"), 77));
        return;
    }
    const ScoreFileStatus read = t.LoadScores();
    EXPECT_EQ(read.kind, ScoreFileStatus::Kind::ReadFailed);
    EXPECT_EQ(read.error, ScoreFileStatus::NotAFile) << read.reason;
    EXPECT_FALSE(read.reason.empty());
    ScoreFileStatus st;
    EXPECT_FALSE(t.RecordScore(77, &st));
    EXPECT_EQ(st.kind, ScoreFileStatus::Kind::WriteFailed);
    EXPECT_EQ(st.error, ScoreFileStatus::NotAFile) << st.reason;
    EXPECT_FALSE(t.SaveScores().Ok());
    EXPECT_TRUE(t.IsHighScore(1)); // judged against the default table
}

#ifdef _WIN32
std::filesystem::path Device(const char* name) {
    return name;
}
INSTANTIATE_TEST_SUITE_P(
    Things, PlaceTest,
    testing::Values(PlaceCase{"Nul", [](const auto&) { return Device("NUL"); }, false},
                    PlaceCase{"Con", [](const auto&) { return Device("CON"); }, false},
                    PlaceCase{"NulInAFolder", [](const auto& f) { return f.parent_path() / "NUL"; },
                              false}),
    [](const testing::TestParamInfo<PlaceCase>& i) { return i.param.name; });
#else
std::filesystem::path LinkTo(const std::filesystem::path& target,
                             const std::filesystem::path& file) {
    std::filesystem::create_symlink(target, file);
    return file;
}
INSTANTIATE_TEST_SUITE_P(
    Things, PlaceTest,
    testing::Values(
        PlaceCase{"Fifo",
                  [](const auto& f) {
                      EXPECT_EQ(::mkfifo(f.c_str(), 0644), 0);
                      return f;
                  },
                  false},
        PlaceCase{"DevNull", [](const auto& f) { return LinkTo("/dev/null", f); }, false},
        PlaceCase{"DevZero", [](const auto& f) { return LinkTo("/dev/zero", f); }, false},
        PlaceCase{"Socket",
                  [](const auto& f) {
                      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                      sockaddr_un at{};
                      at.sun_family = AF_UNIX;
                      EXPECT_LT(f.string().size(), sizeof at.sun_path);
                      std::strncpy(at.sun_path, f.c_str(), sizeof at.sun_path - 1);
                      EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
                      ::close(fd); // the socket file stays
                      return f;
                  },
                  false},
        PlaceCase{"LinkToAFile",
                  [](const auto& f) {
                      WriteBytes(f.parent_path() / "real.dat", "");
                      return LinkTo("real.dat", f);
                  },
                  true}),
    [](const testing::TestParamInfo<PlaceCase>& i) { return i.param.name; });

// A loop of links is the system's reason, kept for the window to word.
TEST_F(HighScoresTest, ALoopOfLinksIsReportedAsOne) {
    std::filesystem::create_symlink("hs.dat", File());
    const ScoreFileStatus st = table.LoadScores();
    EXPECT_EQ(st.kind, ScoreFileStatus::Kind::ReadFailed);
    EXPECT_EQ(st.error, ELOOP);
}
#endif

TEST_F(HighScoresTest, MissingFolderFailsToCreateTheFile) {
    HighScores lost(dir / "gone" / "hs.dat");
    const ScoreFileStatus st = lost.LoadScores();
    EXPECT_EQ(st.kind, ScoreFileStatus::Kind::WriteFailed);
    EXPECT_FALSE(st.reason.empty());
    EXPECT_EQ(lost.Scores().size(), 5u);
}

TEST_F(HighScoresTest, ReloadHonoursAChangedFile) {
    WriteTable({5, 4, 3, 2, 1});
    EXPECT_TRUE(table.IsHighScore(3));
    WriteTable({500, 400, 300, 200, 100});
    EXPECT_FALSE(table.IsHighScore(3));
    EXPECT_EQ(table.Total(), 1500);
}

} // namespace
