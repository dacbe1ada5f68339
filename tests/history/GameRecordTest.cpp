#include "GameRecord.h"

#include "HistoryGames.h"

#include <gtest/gtest.h>

using namespace HistoryGames;

namespace {

TEST(GameRecordTest, EachKindOfGameReadsBackAsWritten) {
    const GameRecord games[] = {
        Record(Tour(5, 5), 42),
        Record(Stuck(5, 5, 10), 17),
        Record(Left(6, 6, 3), 9),
        Record(Hinted(Tour(5, 6)), 1000000),
        Record(Undone(Stuck(5, 6, 8)), 0),
        Record(Decoded("3x3 1 -- 1,1"), 2),
    };
    for (const GameRecord& r : games) {
        const std::string line = r.Line();
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const auto back = GameRecord::FromLine(line);
        ASSERT_TRUE(back.record) << line << ": " << GameRecord::Describe(back.error);
        EXPECT_EQ(*back.record, r) << line;
        // A line a Windows editor ended with CR LF reads the same.
        EXPECT_EQ(GameRecord::FromLine(line + '\r').record, r) << line;
    }
}

TEST(GameRecordTest, WritesTheFieldsAPersonCanRead) {
    const GameRecord r = Record(Decoded("3x3 1 -- 1,1"), 2);
    EXPECT_EQ(r.Line(), Signed("1 2026-12-26T09:00:14+01:00 stuck 2 11 3x3 1 -- 1,1"));
    EXPECT_EQ(Record(Decoded("5x5 2 -- 0,0 1,2"), 7).Line(),
              Signed("1 2026-12-26T09:00:14+01:00 left 7 - 5x5 2 -- 0,0 1,2"));
}

TEST(GameRecordTest, NoRecordOfAGameNeverBegun) {
    EXPECT_FALSE(GameRecord::Of(GameState(8, 8), 0, {}));
    EXPECT_FALSE(GameRecord::Of(GameState(), 0, {}));
    EXPECT_FALSE(GameRecord::Of(Left(5, 5, 2), -1, {}));
}

TEST(GameRecordTest, OutcomeFollowsTheGame) {
    EXPECT_EQ(Record(Tour(5, 5), 1).outcome, GameRecord::Outcome::Tour);
    EXPECT_EQ(Record(Stuck(5, 5, 12), 1).outcome, GameRecord::Outcome::Stuck);
    EXPECT_EQ(Record(Left(5, 5, 12), 1).outcome, GameRecord::Outcome::Left);
    // Every placement taken back: begun, left.
    GameState g = Left(5, 5, 1);
    g.Undo();
    EXPECT_EQ(Record(g, 3).outcome, GameRecord::Outcome::Left);
}

struct BadLine {
    const char* name;
    std::string line;
    GameRecord::ReadError error;
};

TEST(GameRecordTest, EveryBadLineIsRefusedWithItsReason) {
    using E = GameRecord::ReadError;
    const std::string good = "1 2026-12-26T09:00:14+01:00 stuck 2 11 3x3 1 -- 1,1";
    std::string flipped = Signed(good);
    flipped[30] ^= 0x04;
    std::string upper = Signed(good);
    for (std::size_t i = upper.size() - 8; i < upper.size(); ++i)
        upper[i] = char(std::toupper(static_cast<unsigned char>(upper[i])));
    const BadLine cases[] = {
        {"empty", "", E::Checksum},
        {"no check", good, E::Checksum},
        {"a changed byte", flipped, E::Checksum},
        {"torn in the check", Signed(good).substr(0, Signed(good).size() - 3), E::Checksum},
        {"torn in the game", Signed(good).substr(0, 40), E::Checksum},
        {"upper-case check", upper, E::Checksum},
        {"check of nine digits", good + " 0" + Signed(good).substr(good.size() + 1), E::Checksum},
        {"a newer version", Signed("2 2026-12-26T09:00:14+01:00 stuck 2 11 3x3 1 -- 1,1"),
         E::Version},
        {"no version", Signed("2026-12-26T09:00:14+01:00 stuck 2 11 3x3 1 -- 1,1"), E::Format},
        {"thirteenth month", Signed("1 2026-13-26T09:00:14+01:00 stuck 2 11 3x3 1 -- 1,1"),
         E::Time},
        {"February 30th", Signed("1 2026-02-30T09:00:14+01:00 stuck 2 11 3x3 1 -- 1,1"), E::Time},
        {"no offset", Signed("1 2026-12-26T09:00:14 stuck 2 11 3x3 1 -- 1,1"), E::Time},
        {"minus zero offset", Signed("1 2026-12-26T09:00:14-00:00 stuck 2 11 3x3 1 -- 1,1"),
         E::Time},
        {"unknown outcome", Signed("1 2026-12-26T09:00:14+01:00 won 2 11 3x3 1 -- 1,1"), E::Format},
        {"negative seconds", Signed("1 2026-12-26T09:00:14+01:00 stuck -2 11 3x3 1 -- 1,1"),
         E::Format},
        {"seconds beyond int",
         Signed("1 2026-12-26T09:00:14+01:00 stuck 9999999999 11 3x3 1 -- 1,1"), E::Format},
        {"leading zero", Signed("1 2026-12-26T09:00:14+01:00 stuck 02 11 3x3 1 -- 1,1"), E::Format},
        {"no game", Signed("1 2026-12-26T09:00:14+01:00 stuck 2 11"), E::Format},
        {"a jump that is none", Signed("1 2026-12-26T09:00:14+01:00 left 2 - 5x5 2 -- 0,0 1,1"),
         E::Game},
        {"a game never begun", Signed("1 2026-12-26T09:00:14+01:00 left 2 - 5x5 0 --"), E::Outcome},
        {"double space", Signed("1 2026-12-26T09:00:14+01:00 stuck 2 11  3x3 1 -- 1,1"), E::Game},
        {"stuck called a tour", Signed("1 2026-12-26T09:00:14+01:00 tour 2 11 3x3 1 -- 1,1"),
         E::Outcome},
        {"running game called stuck",
         Signed("1 2026-12-26T09:00:14+01:00 stuck 2 8 5x5 2 -- 0,0 1,2"), E::Outcome},
        {"finished game called left", Signed("1 2026-12-26T09:00:14+01:00 left 2 - 3x3 1 -- 1,1"),
         E::Outcome},
        {"a wrong score", Signed("1 2026-12-26T09:00:14+01:00 stuck 2 12 3x3 1 -- 1,1"), E::Score},
        {"no score of a finished game",
         Signed("1 2026-12-26T09:00:14+01:00 stuck 2 - 3x3 1 -- 1,1"), E::Score},
        {"a score for a game left", Signed("1 2026-12-26T09:00:14+01:00 left 7 8 5x5 2 -- 0,0 1,2"),
         E::Score},
        {"minus zero score", Signed("1 2026-12-26T09:00:14+01:00 stuck 2 -0 3x3 1 -- 1,1"),
         E::Score},
    };
    for (const BadLine& c : cases) {
        const auto read = GameRecord::FromLine(c.line);
        EXPECT_FALSE(read.record) << c.name;
        EXPECT_EQ(read.error, c.error)
            << c.name << ": " << GameRecord::Describe(read.error) << " for " << c.line;
    }
}

} // namespace
