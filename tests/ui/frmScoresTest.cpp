#include "frmScores.h"

#include "BareScoreGame.h"
#include "Cp1251.h"
#include "Files.h"
#include "MessageBoxCloser.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace {

class frmScoresTest : public testing::Test {
protected:
    frmScoresTest() : w(dir / "hs.dat") { ShowAndWait(w); }

    // A 3 x 3 game ended at once by a click on the centre: score 11.
    frmScores* QualifyingGame() {
        w.SetFieldWidth(3);
        w.SetFieldHeight(3);
        w.mnuGameNew_Click();
        ClickCell(w, 1, 1);
        return w.ScoresWindow();
    }
    std::string FileName(int row) const {
        return ReadBytes(dir / "hs.dat").substr(std::size_t(row) * 12, 10);
    }
    static std::string Padded(const char* utf8) {
        std::string s = cp1251::FromUtf8(utf8);
        s.resize(10, ' ');
        return s;
    }
    void Close(frmScores* s) {
        QTest::keyClick(s->cmdOK, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    TempDir dir;
    MessageBoxCloser boxes;
    frmMain w;
};

TEST_F(frmScoresTest, BrowsesTheDefaultTable) {
    w.mnuGameScores->trigger();
    frmScores* s = w.ScoresWindow();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(s->isEnabled());
    EXPECT_EQ(s->windowTitle(), QString(31, u' ') + "Чемпионы");
    EXPECT_EQ(s->EditIndex, -1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s->lblPlace[std::size_t(i)]->text(), QString::number(i + 1));
        EXPECT_EQ(s->lblScore[std::size_t(i)]->text(), QString::number(5 - i));
        EXPECT_FALSE(s->txtName[std::size_t(i)]->isEnabled());
        EXPECT_FALSE(s->txtName[std::size_t(i)]->text().isEmpty());
    }
    EXPECT_EQ(s->lblScoreTotal->text(), "15");
    EXPECT_EQ(s->cmdOK->text(), "OK");
    EXPECT_FALSE(s->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::mouseClick(s->cmdOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ScoresWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(boxes.seen.empty());
}

// The window's given size is its client area: its button ends 8 pixels
// above its bottom edge, inside it.
TEST_F(frmScoresTest, TheGivenSizeIsTheClientAreaAndHoldsTheButton) {
    w.mnuGameScores->trigger();
    frmScores* s = w.ScoresWindow();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), QSize(249, 247));
    EXPECT_TRUE(s->rect().contains(s->cmdOK->geometry()));
    EXPECT_EQ(s->height() - s->cmdOK->geometry().bottom() - 1, 8);
    Close(s);
}

TEST_F(frmScoresTest, QualifyingGameOpensTheRowForAName) {
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(boxes.seen.size(), 1u); // the outcome
    QLineEdit* box = s->txtName[0];
    EXPECT_EQ(s->EditIndex, 0);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->text(), "Аноним");
    EXPECT_EQ(box->selectedText(), "Аноним");
    EXPECT_FALSE(s->txtName[1]->isEnabled());
    EXPECT_EQ(s->lblScore[0]->text(), "11");
    EXPECT_EQ(s->lblScore[4]->text(), "2");
    EXPECT_EQ(s->cmdOK->text(), "Сохранить");
    EXPECT_EQ(FileName(0), Padded("Аноним")); // stored before any name is typed
    EXPECT_FALSE(w.isEnabled());
}

// Enter and Esc press the one button, which stores the name and leaves the
// window open; closing it by the window manager stores the name too.
enum class Commit { Enter, Esc, CloseWindow };

struct CommitCase {
    const char* name;
    Commit how;
};

class CommitTest : public frmScoresTest, public testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTest, StoresTheTypedName) {
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    QLineEdit* box = s->txtName[0];
    QApplication::setActiveWindow(s);
    box->setFocus();
    TypeText(box, "Пётр");
    switch (GetParam().how) {
    case Commit::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Commit::Esc:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Commit::CloseWindow:
        s->close();
        QCoreApplication::processEvents();
        break;
    }
    EXPECT_EQ(FileName(0), Padded("Пётр"));
    if (GetParam().how != Commit::CloseWindow) {
        EXPECT_EQ(w.ScoresWindow(), s);
        EXPECT_EQ(s->cmdOK->text(), "OK");
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(s->EditIndex, -1);
        EXPECT_FALSE(w.isEnabled());
        Close(s); // the second press closes it
    }
    EXPECT_EQ(w.ScoresWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(FileName(0), Padded("Пётр"));
}

INSTANTIATE_TEST_SUITE_P(Ways, CommitTest,
                         testing::Values(CommitCase{"Enter", Commit::Enter},
                                         CommitCase{"Esc", Commit::Esc},
                                         CommitCase{"CloseWindow", Commit::CloseWindow}),
                         [](const testing::TestParamInfo<CommitCase>& i) { return i.param.name; });

// Two games from one folder: A waits for a name while B stores and names
// its own; A's name must not write back the table A saw.
TEST_F(frmScoresTest, TwoGamesNamingInTurnKeepBothScores) {
    frmScores* a = frmScores::AddScore(w, 11);
    ASSERT_NE(a, nullptr);
    frmMain other(dir / "hs.dat");
    frmScores* b = frmScores::AddScore(other, 11);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->EditIndex, -1); // waits for A's player
    a->txtName[std::size_t(a->EditIndex)]->setText("Aaa");
    a->cmdOK_Click();
    QTRY_COMPARE_WITH_TIMEOUT(b->EditIndex, 0, 10000);
    b->txtName[std::size_t(b->EditIndex)]->setText("Bbb");
    b->cmdOK_Click();
    EXPECT_EQ(FileName(0), Padded("Bbb"));
    EXPECT_EQ(FileName(1), Padded("Aaa"));
    EXPECT_EQ(b->txtName[0]->text(), "Bbb"); // B shows the file as it is now
    EXPECT_EQ(b->txtName[1]->text(), "Aaa");
    Close(a);
    Close(b);
}

TEST_F(frmScoresTest, SpacesAreWrittenAndDroppedOnTheNextLoad) {
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    s->txtName[0]->setText("  Ян ");
    s->cmdOK_Click();
    EXPECT_EQ(FileName(0), cp1251::FromUtf8("  Ян") + "      ");
    s->cmdOK_Click();
    QCoreApplication::processEvents();
    w.mnuGameScores->trigger();
    ASSERT_NE(w.ScoresWindow(), nullptr);
    EXPECT_EQ(w.ScoresWindow()->txtName[0]->text(), "Ян");
    w.ScoresWindow()->cmdOK_Click();
}

TEST_F(frmScoresTest, NameBoxTakesTenCharactersAtMost) {
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    QLineEdit* box = s->txtName[0];
    box->clear();
    box->insert(QString(15, u'ж')); // as a paste does
    EXPECT_EQ(box->text(), QString(10, u'ж'));
    QTest::keyClicks(box, "abc");
    EXPECT_EQ(box->text().size(), 10);
    box->setText("漢字 name");
    s->cmdOK_Click();
    EXPECT_EQ(FileName(0), Padded("?? name"));
    s->cmdOK_Click();
}

TEST_F(frmScoresTest, UnreadableFileIsReportedAndNothingStaysDisabled) {
    std::filesystem::create_directory(dir / "hs.dat");
    w.mnuGameScores->trigger();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.seen[0].title, "Vorlen Tisk");
    EXPECT_EQ(boxes.seen[0].text, "Не удалось прочитать таблицу рекордов из файла hs.dat: на "
                                  "месте файла находится папка");
    frmScores* s = w.ScoresWindow();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->lblScoreTotal->text(), "15"); // it still shows a table
    s->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isEnabled());

    // A game that qualifies against the default table cannot be stored.
    boxes.seen.clear();
    EXPECT_EQ(QualifyingGame(), nullptr);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Critical);
    EXPECT_TRUE(w.isEnabled());
}

// What stands in the file's place, or what keeps it from being opened, in
// the player's language: the system's words were English.
struct ReasonCase {
    const char* name;
    // Spoils the file's place; answers the file the game is to use.
    std::function<std::filesystem::path(const std::filesystem::path& file)> spoil;
    const char* reason;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

class ReasonTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonTest, IsSaidInRussianAndNothingIsStored) {
    TempDir dir;
    const std::filesystem::path file = GetParam().spoil(dir / "hs.dat");
    MessageBoxCloser boxes;
    frmMain w(file);
    w.mnuGameScores->trigger();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    const QString name = QString::fromStdString(file.filename().string());
    EXPECT_EQ(boxes.seen[0].text,
              QStringLiteral("Не удалось прочитать таблицу рекордов из файла ") + name + ": " +
                  QString::fromUtf8(GetParam().reason));
    ASSERT_NE(w.ScoresWindow(), nullptr);
    w.ScoresWindow()->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(frmScores::AddScore(w, 32767), nullptr);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_EQ(boxes.seen[1].text, QStringLiteral("Не удалось сохранить таблицу рекордов в файл ") +
                                      name + ": " + QString::fromUtf8(GetParam().reason))
        << boxes.seen[1].text.toStdString();
}

std::filesystem::path TooLongName(const std::filesystem::path& file) {
    return file.parent_path() / (std::string(300, 'x') + ".dat");
}

#ifdef Q_OS_WIN
INSTANTIATE_TEST_SUITE_P(
    Places, ReasonTest,
    testing::Values(ReasonCase{"Device", [](const auto& f) { return f.parent_path() / "NUL"; },
                               "на месте файла находится не файл, а устройство или канал"},
                    ReasonCase{"NameTooLong", TooLongName, "слишком длинное имя файла"}),
    [](const testing::TestParamInfo<ReasonCase>& i) { return i.param.name; });
#else
INSTANTIATE_TEST_SUITE_P(
    Places, ReasonTest,
    testing::Values(ReasonCase{"Fifo",
                               [](const auto& f) {
                                   EXPECT_EQ(::mkfifo(f.c_str(), 0644), 0);
                                   return f;
                               },
                               "на месте файла находится не файл, а устройство или канал"},
                    ReasonCase{"Device",
                               [](const auto& f) {
                                   std::filesystem::create_symlink("/dev/null", f);
                                   return f;
                               },
                               "на месте файла находится не файл, а устройство или канал"},
                    ReasonCase{"LoopOfLinks",
                               [](const auto& f) {
                                   std::filesystem::create_symlink(f.filename(), f);
                                   return f;
                               },
                               "ссылки на файл замкнуты в кольцо"},
                    ReasonCase{"NameTooLong", TooLongName, "слишком длинное имя файла"}),
    [](const testing::TestParamInfo<ReasonCase>& i) { return i.param.name; });
#endif

// A's score qualified when its game ended, but B's better score pushed it
// out before A's player closed the box: nothing opens, and A is told why.
TEST_F(frmScoresTest, AScorePushedOutBeforeItIsStoredIsExplained) {
    std::string bytes;
    for (int score : {100, 90, 80, 70, 10})
        bytes += Record("Row", score);
    WriteBytes(dir / "hs.dat", bytes);
    HighScores b(dir / "hs.dat");
    ScoreFileStatus st;
    ASSERT_EQ(b.RecordScore(89, &st), 2);
    ASSERT_EQ(b.StoreName("B", &st), 2);
    const std::string stored = ReadBytes(dir / "hs.dat");
    EXPECT_EQ(frmScores::AddScore(w, 11), nullptr);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[0].text, "Пока закрывалось сообщение об итоге игры, другие игроки "
                                  "вытеснили этот результат из таблицы рекордов.");
    EXPECT_EQ(ReadBytes(dir / "hs.dat"), stored);
}

// Another game's player is naming a row when this game ends: the score
// waits, the player is told so, and its row opens once the other has named.
TEST_F(frmScoresTest, AScoreWaitsWhileAnotherGameNamesItsRow) {
    HighScores other(dir / "hs.dat");
    ScoreFileStatus st;
    ASSERT_EQ(other.RecordScore(20, &st), 0);
    const std::string stored = ReadBytes(dir / "hs.dat");
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(boxes.seen.size(), 2u); // the outcome, then the wait
    EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.seen[1].text, "Другой игрок сейчас вписывает своё имя в таблицу рекордов. "
                                  "Этот результат будет внесён в неё, когда он закончит.");
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->EditIndex, -1);
    for (QLineEdit* box : s->txtName)
        EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(ReadBytes(dir / "hs.dat"), stored);
    EXPECT_FALSE(w.isEnabled());

    ASSERT_EQ(other.StoreName("Другой", &st), 0);
    QTRY_COMPARE_WITH_TIMEOUT(s->EditIndex, 1, 10000);
    EXPECT_TRUE(s->txtName[1]->isEnabled());
    EXPECT_EQ(s->txtName[1]->selectedText(), "Аноним");
    EXPECT_EQ(s->txtName[0]->text(), "Другой");
    EXPECT_EQ(s->cmdOK->text(), "Сохранить");
    EXPECT_EQ(FileName(1), Padded("Аноним"));
    TypeText(s->txtName[1], "Второй");
    QTest::keyClick(s->cmdOK, Qt::Key_Return);
    EXPECT_EQ(FileName(1), Padded("Второй"));
    EXPECT_EQ(FileName(0), Padded("Другой"));
    Close(s);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(boxes.seen.size(), 2u);
}

// While it waits, a program that keeps to the bare file format fills the
// table with better scores: nothing is stored, and the player is told why.
TEST_F(frmScoresTest, AWaitingScorePushedOutMeanwhileIsExplained) {
    std::string bytes;
    for (int score : {100, 90, 80, 70, 5})
        bytes += Record("Row", score);
    WriteBytes(dir / "hs.dat", bytes);
    HighScores other(dir / "hs.dat");
    ScoreFileStatus st;
    ASSERT_EQ(other.RecordScore(10, &st), 4);
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(boxes.seen.size(), 2u); // the outcome, then the wait
    BareScoreGame bare(dir / "hs.dat");
    bare.WaitForTheClock();
    ASSERT_EQ(bare.Add(60), 4);
    const std::string stored = ReadBytes(dir / "hs.dat");
    EXPECT_FALSE(other.StoreName("Другой", &st)); // pushed out too
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen.size(), std::size_t(3), 10000);
    EXPECT_EQ(boxes.seen[2].text, "Пока другой игрок вписывал имя, другие результаты вытеснили "
                                  "этот из таблицы рекордов.");
    EXPECT_EQ(s->EditIndex, -1);
    EXPECT_EQ(s->lblScore[4]->text(), "60");
    EXPECT_EQ(ReadBytes(dir / "hs.dat"), stored);
    Close(s);
    EXPECT_TRUE(w.isEnabled());
}

// Closed while it waits: the score is given up, and the player told.
TEST_F(frmScoresTest, AWaitingScoreClosedIsGivenUpAndSaidSo) {
    HighScores other(dir / "hs.dat");
    ScoreFileStatus st;
    ASSERT_EQ(other.RecordScore(20, &st), 0);
    const std::string stored = ReadBytes(dir / "hs.dat");
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    Close(s);
    EXPECT_EQ(w.ScoresWindow(), nullptr);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[2].text, "Результат не внесён в таблицу рекордов: другой игрок ещё "
                                  "вписывает своё имя.");
    ASSERT_EQ(other.StoreName("Другой", &st), 0);
    EXPECT_EQ(ReadBytes(dir / "hs.dat").substr(12), stored.substr(12));
}

TEST_F(frmScoresTest, FailedNameWriteIsReportedAndNotShownAsStored) {
    frmScores* s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    std::filesystem::remove(dir / "hs.dat");
    std::filesystem::create_directory(dir / "hs.dat");
    s->txtName[0]->setText("Потеря");
    s->cmdOK_Click();
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(
        boxes.seen[1].text.startsWith("Не удалось сохранить таблицу рекордов в файл hs.dat: "));
    EXPECT_EQ(s->txtName[0]->text(), "Аноним");
    EXPECT_EQ(s->cmdOK->text(), "OK");
    s->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isEnabled());
}

// A file that reads but cannot be written, even by root: the new score is
// not stored, so no window shows it as stored.
TEST(frmScoresSave, FailedSaveOfANewScoreIsReportedAndOpensNothing) {
    const std::filesystem::path readOnly = "/proc/version";
    if (!std::filesystem::exists(readOnly))
        GTEST_SKIP() << "needs " << readOnly;
    MessageBoxCloser boxes;
    frmMain w(readOnly);
    EXPECT_EQ(frmScores::AddScore(w, 32767), nullptr);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(
        boxes.seen[0].text.startsWith("Не удалось сохранить таблицу рекордов в файл version: "));
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(w.ScoresWindow(), nullptr);
}

TEST_F(frmScoresTest, ScoreBelowTheTableOpensNothing) {
    std::string bytes;
    for (int i = 0; i < 5; ++i)
        bytes += Record("Best", 90);
    WriteBytes(dir / "hs.dat", bytes);
    EXPECT_EQ(QualifyingGame(), nullptr);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(boxes.seen[0].text.endsWith("Да и на раздачу слонов опоздали..."));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ReadBytes(dir / "hs.dat"), bytes);
}

} // namespace
