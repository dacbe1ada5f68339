// The game in progress kept in the data folder: written as the game goes,
// brought back paused by the next window, removed at the end, and the
// messages when a file was bad or nothing can be written.
#include "BoardSizeSettings.h"
#include "BoardSurface.h"
#include "DataFolder.h"
#include "Files.h"
#include "GameKeeper.h"
#include "KeptGameFile.h"
#include "MainWindowTest.h"
#include "PauseCover.h"
#include "UiHelpers.h"
#include "ctl3Digits.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixture's window holds slot 1; a game kept by an earlier run is put
// in slot 2, where a second window finds it.
class KeptGameTest : public MainWindowTest {
protected:
    std::filesystem::path Slot(int n) const {
        return DataFolder::Path() / ("game-" + std::to_string(n) + ".vtg");
    }
    // What a slot holds once every window's writes are done.
    std::optional<KeptGame> InSlot(int n) const {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<frmMain*>(top))
                window->Keeper().Flush();
        try {
            return KeptGameFile::Decode(ReadBytes(Slot(n))).game;
        } catch (...) {
            return std::nullopt;
        }
    }
    void KeepInSlot2(const KeptGame& game) { WriteBytes(Slot(2), KeptGameFile::Encode(game)); }
    std::unique_ptr<frmMain> Start() {
        auto next = std::make_unique<frmMain>(dir / "hs.dat");
        ShowAndWait(*next);
        QCoreApplication::processEvents(); // a message waits for the event loop
        return next;
    }
    // 5 x 5: (0, 0), (1, 2), (2, 4), then (4, 3) taken back; hinted.
    static KeptGame Sample() {
        GameState g(5, 5);
        for (const Cell& c : std::vector<Cell>{{0, 0}, {1, 2}, {2, 4}, {4, 3}})
            g.Place(c);
        g.Undo();
        g.MarkHinted();
        return {g, 45, 300};
    }
};

TEST_F(KeptGameTest, FollowsEveryPlacementUndoAndRedo) {
    NewGame(5, 5);
    EXPECT_FALSE(std::filesystem::exists(Slot(1))) << "nothing begun, nothing kept";
    ClickCell(w, 0, 0);
    ClickCell(w, 1, 2);
    ASSERT_TRUE(InSlot(1));
    EXPECT_EQ(InSlot(1)->state, w.Controller().State());
    w.mnuGameUndo->trigger();
    EXPECT_EQ(InSlot(1)->state, w.Controller().State());
    EXPECT_EQ(InSlot(1)->state.Steps(), 1);
    w.mnuGameRedo->trigger();
    EXPECT_EQ(InSlot(1)->state.Steps(), 2);
    NewGame(5, 5);
    EXPECT_FALSE(std::filesystem::exists(Slot(1))) << "a new game replaces the kept one";
}

TEST_F(KeptGameTest, TheClockIsKeptEveryTwoSecondsAndOnClosing) {
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InSlot(1) && InSlot(1)->seconds == 2; }, 5000))
        << "no save at the second tick";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.tmrTimer->remainingTime() <= 500; }, 3000));
    w.close();
    ASSERT_TRUE(InSlot(1));
    EXPECT_EQ(InSlot(1)->seconds, w.Controller().Seconds());
    EXPECT_GE(InSlot(1)->millis, 500) << "the part of a second is kept";
}

TEST_F(KeptGameTest, ComesBackPausedAtItsOwnSizeWithEverythingAsItWas) {
    KeepInSlot2(Sample());
    BoardSizeSettings::WriteBoardSize(7, 6);
    const auto next = Start();
    EXPECT_TRUE(next->IsPaused());
    EXPECT_TRUE(next->picPause->isVisible());
    EXPECT_FALSE(next->picScr->isVisible());
    EXPECT_EQ(next->picPause->Line(), "Игра восстановлена: доска 5 на 5, ход 3, секунд: 45");
    EXPECT_EQ(next->digTime->Value(), 45);
    EXPECT_EQ(next->digSteps->Value(), 3);
    EXPECT_FALSE(next->tmrTimer->isActive());
    EXPECT_FALSE(next->mnuGameOptions->isEnabled()) << "a game runs";
    EXPECT_TRUE(boxes.seen.empty());
    // The settings stay for the next new game.
    EXPECT_EQ(next->FieldWidth(), 7);
    EXPECT_EQ(next->FieldHeight(), 6);
    EXPECT_EQ(BoardSizeSettings::ReadBoardSize().width, 7);

    next->mnuGamePause->trigger();
    EXPECT_FALSE(next->IsPaused());
    EXPECT_EQ(next->Controller().State(), Sample().state);
    EXPECT_TRUE(ShowsPicture(*next, 2, 4, 4)) << "the knight";
    EXPECT_TRUE(ShowsPicture(*next, 1, 2, 3)) << "left";
    EXPECT_TRUE(ShowsPicture(*next, 4, 3, 7)) << "a hint";
    EXPECT_TRUE(next->mnuGameUndo->isEnabled());
    EXPECT_TRUE(next->mnuGameRedo->isEnabled());
    EXPECT_TRUE(next->tmrTimer->isActive());
    EXPECT_EQ(next->tmrTimer->interval(), 700) << "the rest of the second it had run";
    next->mnuGameRedo->trigger();
    EXPECT_EQ(next->Controller().Steps(), 4);
    EXPECT_EQ(InSlot(2)->state.Steps(), 4) << "kept in its own slot";
    EXPECT_FALSE(InSlot(1)) << "the first window's slot stays empty";
}

TEST_F(KeptGameTest, AScreenReaderHearsTheRestoredGame) {
    HeardRecorder recorder;
    if (!recorder.Active())
        GTEST_SKIP() << "no accessibility on this platform";
    KeepInSlot2(Sample());
    const auto next = Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->focusWidget() == next->picPause; }, 2000));
    const std::vector<QString> heard = recorder.Focused();
    EXPECT_NE(std::find(heard.begin(), heard.end(),
                        "Пауза. Игра восстановлена: доска 5 на 5, ход 3, секунд: 45. "
                        "Продолжить: пробел или щелчок"),
              heard.end())
        << (heard.empty() ? "nothing heard" : heard.back().toStdString());
}

// The end box of a hinted game says so, and by the time it opens nothing
// is left to be offered again.
TEST_F(KeptGameTest, TheEndRemovesTheKeptCopyBeforeTheBox) {
    GameState g(3, 3);
    g.Place({0, 0});
    g.MarkHinted();
    KeepInSlot2({g, 3, 0});
    const auto next = Start();
    next->mnuGamePause->trigger();
    bool goneAtTheBox = false;
    boxes.whileOpen = [&] { goneAtTheBox = !std::filesystem::exists(Slot(2)); };
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        ClickCell(*next, x, y);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "Некуда больше ходить :(\n(с подсказкой)");
    EXPECT_TRUE(goneAtTheBox);
    const auto after = Start();
    EXPECT_FALSE(after->IsPaused()) << "a finished game came back";
}

// Honest as ever: a restored game plays for the table, with the seconds it
// had when it was kept.
TEST_F(KeptGameTest, ARestoredGameEntersTheChampionsTableAsUsual) {
    GameState g(3, 3);
    g.Place({0, 0});
    KeepInSlot2({g, 3, 0});
    const auto next = Start();
    next->mnuGamePause->trigger();
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}, {2, 1}})
        ClickCell(*next, x, y);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.toStdString(),
              "Некуда больше ходить :(\nНо Вы все-таки попали... на доску почёта.");
    EXPECT_NE(next->ScoresWindow(), nullptr) << "the score was not recorded";
    EXPECT_FALSE(std::filesystem::exists(Slot(2)));
}

struct BadKept {
    const char* name;
    std::string bytes; // empty: a folder in the file's place
    const char* why;
    const char* asideAs;
};

void PrintTo(const BadKept& b, std::ostream* os) {
    *os << b.name;
}

class BadKeptTest : public KeptGameTest, public testing::WithParamInterface<BadKept> {};

TEST_P(BadKeptTest, IsSetAsideWithOneMessageAndANormalStart) {
    const BadKept& bad = GetParam();
    if (bad.bytes.empty())
        std::filesystem::create_directories(Slot(2));
    else
        WriteBytes(Slot(2), bad.bytes);
    const auto next = Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, 2000));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.seen.size(), 1u);
    const QString aside = QString::fromStdWString((Slot(2).wstring() + L".") +
                                                  QString(bad.asideAs).toStdWString() + L"-1");
    EXPECT_EQ(boxes.seen[0].text, GameKeeper::SetAsideHead + "\n" + QString::fromUtf8(bad.why) +
                                      "; он сохранён под именем «" +
                                      QDir::toNativeSeparators(aside) + "».");
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(std::filesystem::exists(aside.toStdWString()));
    EXPECT_FALSE(next->IsPaused());
    EXPECT_TRUE(next->picScr->ShowsStartup()) << "the start as usual";
    next->mnuGameNew->trigger();
    ClickCell(*next, 0, 0);
    EXPECT_TRUE(InSlot(2)) << "its slot is used again";
}

const std::string Good = KeptGameFile::Encode({[] {
                                                   GameState g(5, 5);
                                                   g.Place({0, 0});
                                                   return g;
                                               }(),
                                               1, 0});

INSTANTIATE_TEST_SUITE_P(
    Files, BadKeptTest,
    testing::Values(BadKept{"Damaged", "junk", "файл повреждён", "damaged"},
                    BadKept{"Short", Good.substr(0, Good.size() / 2), "файл записан не до конца",
                            "short"},
                    BadKept{"Newer", "vorlen-tisk game 2\n",
                            "файл записан более новой версией программы", "newer"},
                    BadKept{"Folder", "", "на месте файла находится не файл", "not-a-file"}),
    [](const testing::TestParamInfo<BadKept>& i) { return std::string(i.param.name); });

TEST_F(KeptGameTest, AnUnwritablePlaceGivesOneMessageAndTheGameGoesOn) {
    WriteBytes(dir / "file", "x");
    DataFolder::UseFolder(dir / "file" / "data"); // a file where its folder must go
    const auto next = Start();
    EXPECT_TRUE(boxes.seen.empty()) << "nothing to say before there is a game";
    next->SetFieldWidth(5);
    next->SetFieldHeight(5);
    next->mnuGameNew->trigger();
    ClickCell(*next, 0, 0);
    ClickCell(*next, 1, 2);
    ClickCell(*next, 2, 4);
    next->mnuGameUndo->trigger();
    next->Keeper().Flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.seen.empty(); }, 2000));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.startsWith("Не удаётся сохранить игру в папке «"))
        << boxes.seen[0].text.toStdString();
    EXPECT_EQ(next->Controller().Steps(), 2) << "the game goes on";
    next->close();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.seen.size(), 1u);
}

} // namespace
