// The kept game written on a thread of its own: the newest request wins,
// a removal follows the writes asked before it, and nothing asked is lost
// at the end.
#include "KeptGameWriter.h"

#include "Files.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

KeptGame Game(int seconds) {
    GameState g(5, 5);
    g.Place({0, 0});
    return {g, seconds, 0};
}

std::optional<KeptGame> Read(const std::filesystem::path& file) {
    try {
        return KeptGameFile::Decode(ReadBytes(file)).game;
    } catch (...) {
        return std::nullopt;
    }
}

TEST(KeptGameWriter, TheNewestGameIsOnTheDiskAfterFlush) {
    TempDir dir;
    KeptGames games(dir / "data");
    games.Take();
    std::atomic<int> done{0};
    KeptGameWriter writer(games, [&](const ScoreFileStatus& st) {
        EXPECT_TRUE(st.Ok()) << st.reason;
        ++done;
    });
    for (int s = 1; s <= 50; ++s)
        writer.Keep(Game(s));
    writer.Flush();
    EXPECT_EQ(Read(games.GameFile(1)), Game(50));
    EXPECT_GE(done.load(), 1);
    EXPECT_LE(done.load(), 50);
}

TEST(KeptGameWriter, AForgetFollowsTheWritesBeforeIt) {
    TempDir dir;
    KeptGames games(dir / "data");
    games.Take();
    KeptGameWriter writer(games, {});
    writer.Keep(Game(1));
    writer.Forget();
    writer.Flush();
    EXPECT_FALSE(std::filesystem::exists(games.GameFile(1)));
    writer.Keep(Game(2));
    writer.Flush();
    EXPECT_EQ(Read(games.GameFile(1)), Game(2));
}

TEST(KeptGameWriter, WhatWasAskedIsWrittenBeforeItEnds) {
    TempDir dir;
    KeptGames games(dir / "data");
    games.Take();
    {
        KeptGameWriter writer(games, {});
        writer.Keep(Game(7));
    }
    EXPECT_EQ(Read(games.GameFile(1)), Game(7));
}

TEST(KeptGameWriter, AFailureIsReported) {
    TempDir dir;
    WriteBytes(dir / "file", "x");
    KeptGames games(dir / "file" / "data");
    games.Take();
    std::vector<ScoreFileStatus> reported;
    {
        KeptGameWriter writer(games, [&](const ScoreFileStatus& st) { reported.push_back(st); });
        writer.Keep(Game(1));
        writer.Flush();
    }
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FALSE(reported[0].Ok());
}

} // namespace
