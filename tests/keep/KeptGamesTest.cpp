// The kept games of one folder: slots, locks, and what is set aside.
#include "KeptGames.h"

#include "Files.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

KeptGame Game(int seconds, std::initializer_list<Cell> cells) {
    GameState g(6, 6);
    for (const Cell& c : cells)
        g.Place(c);
    return {g, seconds, 0};
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KeptGames, KeepsAGameForTheNextStart) {
    TempDir dir;
    const auto folder = dir / "data";
    {
        KeptGames first(folder);
        const auto taken = first.Take(); // makes the folder
        EXPECT_TRUE(taken.status.Ok()) << taken.status.reason;
        EXPECT_FALSE(taken.game);
        EXPECT_EQ(first.Slot(), 1);
        ASSERT_TRUE(first.Keep(Game(12, {{0, 0}, {1, 2}})).Ok());
        ASSERT_TRUE(first.Keep(Game(14, {{0, 0}, {1, 2}, {2, 4}})).Ok()); // replaced whole
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"game-1.lock", "game-1.vtg"}));
    KeptGames next(folder);
    const auto taken = next.Take();
    ASSERT_TRUE(taken.game);
    EXPECT_EQ(*taken.game, Game(14, {{0, 0}, {1, 2}, {2, 4}}));
    EXPECT_EQ(next.Slot(), 1);
    EXPECT_TRUE(taken.setAside.empty());
    // The end of the game: nothing to offer again.
    ASSERT_TRUE(next.Forget().Ok());
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"game-1.lock"}));
    KeptGames after(folder);
    EXPECT_FALSE(after.Take().game);
}

// Locks are per open file, so two objects in one process stand for two
// running copies.
TEST(KeptGames, TwoRunningCopiesNeverShareASlot) {
    TempDir dir;
    const auto folder = dir / "data";
    KeptGames a(folder);
    ASSERT_FALSE(a.Take().game);
    ASSERT_TRUE(a.Keep(Game(3, {{0, 0}})).Ok());
    auto b = std::make_unique<KeptGames>(folder);
    EXPECT_FALSE(b->Take().game) << "b took a's game while a runs";
    EXPECT_EQ(b->Slot(), 2);
    ASSERT_TRUE(b->Keep(Game(5, {{5, 5}})).Ok());
    EXPECT_EQ(KeptGameFile::Decode(ReadBytes(a.GameFile(1))).game, Game(3, {{0, 0}}));

    // b ends; a third copy finds b's game, not a's.
    b.reset();
    KeptGames c(folder);
    const auto taken = c.Take();
    ASSERT_TRUE(taken.game);
    EXPECT_EQ(*taken.game, Game(5, {{5, 5}}));
    EXPECT_EQ(c.Slot(), 2);
}

TEST(KeptGames, TheLowestKeptGameNobodyHoldsComesBackFirst) {
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    {
        KeptGames one(folder), two(folder), three(folder);
        one.Take();
        two.Take();
        three.Take();
        three.Keep(Game(3, {{0, 0}}));
        two.Keep(Game(2, {{0, 0}}));
    }
    KeptGames first(folder), second(folder), third(folder);
    EXPECT_EQ(first.Take().game->seconds, 2);
    EXPECT_EQ(second.Take().game->seconds, 3);
    EXPECT_FALSE(third.Take().game);
    EXPECT_EQ(third.Slot(), 1);
}

TEST(KeptGames, ABadFileIsSetAsideAndTheNextGameTried) {
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    WriteBytes(folder / "game-1.vtg", "vorlen-tisk game 1\nseconds 1");
    WriteBytes(folder / "game-2.vtg", "vorlen-tisk game 7\nwhatever\n");
    WriteBytes(folder / "game-3.vtg", "garbage");
    WriteBytes(folder / "game-3.vtg.damaged-1", "an older one, kept");
    WriteBytes(folder / "game-4.vtg", KeptGameFile::Encode(Game(9, {{2, 2}})));
    KeptGames k(folder);
    const auto taken = k.Take();
    ASSERT_TRUE(taken.game);
    EXPECT_EQ(taken.game->seconds, 9);
    EXPECT_EQ(k.Slot(), 4);
    ASSERT_EQ(taken.setAside.size(), 3u);
    EXPECT_EQ(taken.setAside[0].why, KeptGameFile::Error::Short);
    EXPECT_EQ(taken.setAside[1].why, KeptGameFile::Error::Newer);
    EXPECT_EQ(taken.setAside[2].why, KeptGameFile::Error::Damaged);
    EXPECT_EQ(taken.setAside[2].to, folder / "game-3.vtg.damaged-2");
    EXPECT_EQ(ReadBytes(folder / "game-2.vtg.newer-1"), "vorlen-tisk game 7\nwhatever\n");
    EXPECT_EQ(ReadBytes(folder / "game-3.vtg.damaged-1"), "an older one, kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "game-1.vtg"));
    // Set aside once: the next start finds nothing more to say.
    k.Forget();
    KeptGames again(folder);
    const auto next = again.Take();
    EXPECT_FALSE(next.game);
    EXPECT_TRUE(next.setAside.empty());
}

TEST(KeptGames, AFolderInTheFilesPlaceIsSetAside) {
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder / "game-1.vtg");
    KeptGames k(folder);
    const auto taken = k.Take();
    EXPECT_FALSE(taken.game);
    ASSERT_EQ(taken.setAside.size(), 1u);
    EXPECT_TRUE(taken.setAside[0].notAFile);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "game-1.vtg.not-a-file-1"));
    EXPECT_EQ(k.Slot(), 1);
    EXPECT_TRUE(k.Keep(Game(1, {{0, 0}})).Ok());
}

#ifndef _WIN32
// A pipe would hold an ordinary open until a writer came: the start must
// not hang on it.
TEST(KeptGames, APipeInTheFilesPlaceIsSetAsideWithoutWaiting) {
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo((folder / "game-1.vtg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "game-2.vtg");
    KeptGames k(folder);
    const auto taken = k.Take();
    EXPECT_FALSE(taken.game);
    ASSERT_EQ(taken.setAside.size(), 2u);
    EXPECT_TRUE(taken.setAside[0].notAFile);
    EXPECT_TRUE(taken.setAside[1].notAFile);
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "game-1.vtg.not-a-file-1"));
}

TEST(KeptGames, AFolderThatCannotBeWrittenSaysWhy) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    TempDir dir;
    const auto folder = dir / "data";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    KeptGames k(folder);
    const auto taken = k.Take();
    EXPECT_FALSE(taken.status.Ok());
    EXPECT_EQ(taken.status.error, EACCES);
    const ScoreFileStatus st = k.Keep(Game(1, {{0, 0}}));
    EXPECT_FALSE(st.Ok());
    EXPECT_EQ(st.error, EACCES);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_TRUE(k.Keep(Game(1, {{0, 0}})).Ok()) << "the folder can be written again";
}
#endif

TEST(KeptGames, AFileWhereTheFolderMustGoSaysWhy) {
    TempDir dir;
    WriteBytes(dir / "data", "x");
    KeptGames k(dir / "data" / "sub");
    EXPECT_FALSE(k.Take().status.Ok());
    EXPECT_FALSE(k.Keep(Game(1, {{0, 0}})).Ok());
    EXPECT_FALSE(k.HasSlot());
}

TEST(KeptGames, AWriteLeavesNoNewFileBehind) {
    TempDir dir;
    KeptGames k(dir / "data");
    k.Take();
    ASSERT_TRUE(k.Keep(Game(1, {{0, 0}})).Ok());
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "game-1.vtg.new"));
}

} // namespace
