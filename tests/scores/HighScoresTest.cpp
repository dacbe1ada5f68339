#include "HighScores.h"

#include "Cp1251.h"
#include "Files.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(s[4].Name, "?");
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

TEST_F(HighScoresTest, ShortFileKeepsItsWholeRecordsAndIsNotWritten) {
    const std::string bytes = Record("Один", 900) + Record("Два", 800) + "\x01\x02\x03";
    WriteBytes(File(), bytes);
    ASSERT_TRUE(table.LoadScores().Ok());
    EXPECT_EQ(ScoresInMemory(), (std::vector<int>{900, 800, 3, 2, 1}));
    EXPECT_EQ(table.Scores()[2], HighScores::DefaultTable()[2]);
    EXPECT_EQ(ReadBytes(File()), bytes);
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

    const ScoreFileStatus read = table.LoadScores();
    EXPECT_EQ(read.kind, ScoreFileStatus::Kind::ReadFailed);
    EXPECT_FALSE(read.reason.empty());
    EXPECT_EQ(ScoresInMemory(), (std::vector<int>{50, 40, 30, 20, 10}));

    const ScoreFileStatus write = table.SaveScores();
    EXPECT_EQ(write.kind, ScoreFileStatus::Kind::WriteFailed);
    EXPECT_FALSE(write.reason.empty());

    ScoreFileStatus st;
    EXPECT_FALSE(table.Insert(60, &st));
    EXPECT_EQ(st.kind, ScoreFileStatus::Kind::ReadFailed);
    // Judged against the default table, whatever the table in memory holds.
    EXPECT_TRUE(table.IsHighScore(1));
    EXPECT_FALSE(table.IsHighScore(0));
}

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
