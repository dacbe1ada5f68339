// The kept game's file: what it writes, and every kind of bad file read.
#include "KeptGameFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KeptGameFile::Error;

KeptGame Sample() {
    GameState g(5, 5);
    g.Place({0, 0});
    g.Place({1, 2});
    g.Place({2, 4});
    g.Undo();
    return {g, 45, 250};
}

// The four lines with the right checksum after them.
std::string Sealed(const std::string& body) {
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", unsigned(KeptGameFile::Crc32(body)));
    return body + "crc32 " + crc + "\n";
}

TEST(KeptGameFile, WritesFourLinesAndReadsThemBack) {
    const std::string bytes = KeptGameFile::Encode(Sample());
    EXPECT_EQ(bytes, Sealed("vorlen-tisk game 1\nseconds 45 250\nboard 5x5 2 -u 0,0 1,2 2,4\n"));
    const KeptGameFile::Read read = KeptGameFile::Decode(bytes);
    ASSERT_TRUE(read.game) << read.detail;
    EXPECT_EQ(*read.game, Sample());
    EXPECT_EQ(read.game->state.Steps(), 2);
    EXPECT_TRUE(read.game->state.CanRedo());
}

TEST(KeptGameFile, TheChecksumIsCrc32) {
    EXPECT_EQ(KeptGameFile::Crc32("123456789"), 0xCBF43926u); // the standard check value
    EXPECT_EQ(KeptGameFile::Crc32(""), 0u);
}

TEST(KeptGameFile, AHintedGameStaysHinted) {
    KeptGame k = Sample();
    k.state.MarkHinted();
    const auto read = KeptGameFile::Decode(KeptGameFile::Encode(k));
    ASSERT_TRUE(read.game);
    EXPECT_TRUE(read.game->state.GetAids().hint);
    EXPECT_TRUE(read.game->state.GetAids().undo);
}

TEST(KeptGameFile, EveryPlacementTakenBackIsStillAGameInProgress) {
    GameState g(3, 4);
    g.Place({0, 0});
    g.Undo();
    const auto read = KeptGameFile::Decode(KeptGameFile::Encode({g, 7, 0}));
    ASSERT_TRUE(read.game) << read.detail;
    EXPECT_FALSE(read.game->state.HasKnight());
    EXPECT_TRUE(read.game->state.CanRedo());
}

struct BadFile {
    const char* name;
    std::string bytes;
    Error error;
    friend void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }
};

class KeptGameFileBad : public testing::TestWithParam<BadFile> {};

TEST_P(KeptGameFileBad, IsRefusedWithItsReason) {
    const KeptGameFile::Read read = KeptGameFile::Decode(GetParam().bytes);
    EXPECT_FALSE(read.game);
    EXPECT_EQ(read.error, GetParam().error) << read.detail;
}

const std::string Good = KeptGameFile::Encode(Sample());

INSTANTIATE_TEST_SUITE_P(
    Table, KeptGameFileBad,
    testing::Values(
        BadFile{"Empty", "", Error::Short}, BadFile{"HalfTheFirstLine", "vorlen-ti", Error::Short},
        BadFile{"VersionWithoutItsLineEnd", "vorlen-tisk game 1", Error::Short},
        BadFile{"CutInTheBoardLine", Good.substr(0, 40), Error::Short},
        BadFile{"CutBeforeTheChecksum", Good.substr(0, Good.find("crc32")), Error::Short},
        BadFile{"CutInTheChecksum", Good.substr(0, Good.size() - 3), Error::Short},
        BadFile{"NoLastLineEnd", Good.substr(0, Good.size() - 1), Error::Short},
        BadFile{"NewerVersion", "vorlen-tisk game 2\nsomething else entirely\n", Error::Newer},
        BadFile{"MuchNewerVersion", "vorlen-tisk game 999999999\n", Error::Newer},
        BadFile{"VersionZero", Sealed("vorlen-tisk game 0\nseconds 45 250\nboard 5x5 1 -- 0,0\n"),
                Error::Damaged},
        BadFile{"VersionWithLeadingZero", "vorlen-tisk game 01\n", Error::Damaged},
        BadFile{"VersionNotANumber", "vorlen-tisk game x\n", Error::Damaged},
        BadFile{"SomeOtherFile", "[Options]\nFieldWidth=8\n", Error::Damaged},
        BadFile{"Binary", std::string("\0\x01\xff\xfe", 4), Error::Damaged},
        BadFile{"OneByteChanged",
                [] {
                    std::string s = Good;
                    s[s.find("45")] = '1'; // 15 seconds: a cheaper clock
                    return s;
                }(),
                Error::Damaged},
        BadFile{"ChecksumUpperCase",
                [] {
                    std::string s = Good;
                    for (std::size_t i = s.find("crc32 ") + 6; i < s.size(); ++i)
                        s[i] = char(std::toupper(s[i]));
                    return s == Good ? s + "x" : s;
                }(),
                Error::Damaged},
        BadFile{"FifthLine", Good + "more\n", Error::Damaged},
        BadFile{"TooLong", Good + std::string(KeptGameFile::MaxBytes, ' '), Error::Damaged},
        BadFile{"ClockMissing", Sealed("vorlen-tisk game 1\nboard 5x5 1 -- 0,0\nseconds 1 0\n"),
                Error::Damaged},
        BadFile{"NegativeSeconds", Sealed("vorlen-tisk game 1\nseconds -4 0\nboard 5x5 1 -- 0,0\n"),
                Error::Damaged},
        BadFile{"MillisOverASecond",
                Sealed("vorlen-tisk game 1\nseconds 4 1000\nboard 5x5 1 -- 0,0\n"), Error::Damaged},
        BadFile{"SecondsBeyondAnInt",
                Sealed("vorlen-tisk game 1\nseconds 9999999999 0\nboard 5x5 1 -- 0,0\n"),
                Error::Damaged},
        BadFile{"NotAJump", Sealed("vorlen-tisk game 1\nseconds 4 0\nboard 5x5 2 -- 0,0 1,1\n"),
                Error::Damaged},
        BadFile{"BoardTooLarge", Sealed("vorlen-tisk game 1\nseconds 4 0\nboard 17x5 1 -- 0,0\n"),
                Error::Damaged},
        BadFile{"TakenBackWithoutTheUndoAid",
                Sealed("vorlen-tisk game 1\nseconds 4 0\nboard 5x5 1 -- 0,0 1,2\n"),
                Error::Damaged},
        BadFile{"NotBegun", Sealed("vorlen-tisk game 1\nseconds 0 0\nboard 5x5 0 --\n"),
                Error::Damaged},
        BadFile{"AlreadyOver", Sealed("vorlen-tisk game 1\nseconds 4 0\nboard 3x3 1 -- 1,1\n"),
                Error::Damaged},
        BadFile{"CarriageReturns",
                Sealed("vorlen-tisk game 1\r\nseconds 4 0\r\nboard 5x5 1 -- 0,0\r\n"),
                Error::Damaged}),
    [](const testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

} // namespace
