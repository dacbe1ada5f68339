// The statistics window: its figures, its keys, what a screen reader reads
// of it, the CSV it saves and the reset.
#include "frmStatistics.h"

#include "DataFolder.h"
#include "Files.h"
#include "GameHistory.h"
#include "HistoryCsv.h"
#include "HistoryGames.h"
#include "MainWindowTest.h"
#include "UiHelpers.h"
#include "frmReplay.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <fstream>

#include <gtest/gtest.h>

using namespace HistoryGames;

namespace {

// Puts the save dialog back however a test ends.
struct SaveDialogAnswer {
    explicit SaveDialogAnswer(QString file) {
        frmStatistics::SetSaveDialog([file, this](QWidget* parent, const QString& suggested) {
            asked = true;
            this->parent = parent;
            this->suggested = suggested;
            return file;
        });
    }
    ~SaveDialogAnswer() { frmStatistics::SetSaveDialog({}); }
    bool asked = false;
    QWidget* parent = nullptr;
    QString suggested;
};

class frmStatisticsTest : public MainWindowTest {
protected:
    // 5 x 5: a tour in 30 s, stuck after 10, a tour in 20 s, a hinted tour,
    // a game left; 3 x 3: stuck at once.
    void Prepare() {
        const GameState games[] = {Tour(5, 5),         Stuck(5, 5, 10), Tour(5, 5),
                                   Hinted(Tour(5, 5)), Left(5, 5, 3),   Decoded("3x3 1 -- 1,1")};
        const int seconds[] = {30, 8, 20, 5, 4, 2};
        for (int i = 0; i < 6; ++i) {
            records.push_back(Record(games[i], seconds[i], i));
            ASSERT_TRUE(GameHistory::Append(records.back()).Ok());
        }
    }
    static QStringList Row(const QTableWidget* t, int row) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << (t->item(row, c) ? t->item(row, c)->text() : QStringLiteral("<none>"));
        return cells;
    }
    static QStringList Row(const QTableView* t, int row) {
        QStringList cells;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            cells << t->model()->index(row, c).data().toString();
        return cells;
    }
    void KeyTo(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(to, Qt::Key(key), mods);
    }

    std::vector<GameRecord> records;
};

TEST_F(frmStatisticsTest, EveryFigureOfAPreparedHistory) {
    Prepare();
    frmStatistics s(w, 5, 5);
    ASSERT_EQ(s.tblSizes->rowCount(), 2);
    ASSERT_EQ(s.tblSizes->columnCount(), 12);
    const QStringList headers = {"Доска",
                                 "Игр",
                                 "Обходов",
                                 "Доля обходов",
                                 "Лучшее время",
                                 "Медиана времени",
                                 "Лучшее покрытие",
                                 "Серия обходов",
                                 "Лучшая серия",
                                 "Игр с помощью",
                                 "Обходов с помощью",
                                 "Не доиграно"};
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(s.tblSizes->horizontalHeaderItem(c)->text(), headers[c]);
    // The current size first; the hinted tour and the game left apart.
    EXPECT_EQ(Row(s.tblSizes, 0), (QStringList{"5 × 5", "3", "2", "66,6 %", "20 с", "25 с",
                                               "100,0 %", "1", "1", "1", "1", "1"}));
    EXPECT_EQ(Row(s.tblSizes, 1), (QStringList{"3 × 3", "1", "0", "0,0 %", "—", "—", "11,1 %", "0",
                                               "0", "0", "0", "0"}));
    // Another current size: the sizes by width and height.
    frmStatistics other(w, 8, 8);
    EXPECT_EQ(other.tblSizes->item(0, 0)->text(), "3 × 3");
    EXPECT_EQ(other.tblSizes->item(1, 0)->text(), "5 × 5");

    ASSERT_EQ(s.tblGames->model()->rowCount(), 6);
    EXPECT_EQ(Row(s.tblGames, 0),
              (QStringList{"26.12.2026 09:05:14", "3 × 3", "тупик", "1", "2 с", "11", "нет"}));
    EXPECT_EQ(Row(s.tblGames, 1),
              (QStringList{"26.12.2026 09:04:14", "5 × 5", "не доиграна", "3", "4 с", "—", "нет"}));
    EXPECT_EQ(Row(s.tblGames, 2)[6], "подсказка");
    EXPECT_EQ(Row(s.tblGames, 5)[2], "обход");
    EXPECT_FALSE(s.lblNote->isVisibleTo(&s));
    // "Повтор" waits for a game to be chosen (see the keys).
    EXPECT_FALSE(s.cmdReplay->isEnabled());
}

// The games' columns are measured once per distinct text of a column:
// each must come out as wide as Qt's own measure of every row makes it,
// with the widest text of a column among many narrower ones, early or late.
TEST_F(frmStatisticsTest, TheGamesColumnsAreAsWideAsTheirWidestTexts) {
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(GameHistory::Append(Record(Left(5, 5, 1 + i % 4), 1 + i % 9, i)).Ok());
    ASSERT_TRUE(GameHistory::Append(Record(Undone(Hinted(Tour(16, 16))), 12345, 40)).Ok());
    for (int i = 41; i < 60; ++i)
        ASSERT_TRUE(GameHistory::Append(Record(Tour(5, 5), 10 + i, i)).Ok());
    frmStatistics s(w, 5, 5);
    ASSERT_EQ(s.tblGames->model()->rowCount(), 60);

    // The same model in a view of the same look, measured by Qt alone.
    QTableView plain(&s);
    plain.setModel(s.tblGames->model());
    plain.setWordWrap(false);
    plain.verticalHeader()->hide();
    plain.horizontalHeader()->setHighlightSections(false);
    plain.resizeColumnsToContents();
    for (int c = 0; c < plain.model()->columnCount(); ++c)
        EXPECT_EQ(s.tblGames->columnWidth(c), plain.columnWidth(c))
            << plain.model()->headerData(c, Qt::Horizontal).toString().toStdString();
}

TEST_F(frmStatisticsTest, NoHistorySaysSo) {
    frmStatistics s(w, 8, 8);
    EXPECT_EQ(s.tblSizes->rowCount(), 0);
    EXPECT_EQ(s.tblGames->model()->rowCount(), 0);
    EXPECT_TRUE(s.lblNote->isVisibleTo(&s));
    EXPECT_EQ(s.lblNote->text(), frmStatistics::NoGamesText);
    EXPECT_FALSE(s.cmdSave->isEnabled());
    EXPECT_FALSE(s.cmdReset->isEnabled());
    EXPECT_EQ(s.SelectedGame(), std::nullopt);
}

TEST_F(frmStatisticsTest, DamagedLinesAreCountedInTheNote) {
    Prepare();
    WriteBytes(GameHistory::File(), ReadBytes(GameHistory::File()) + "torn li");
    frmStatistics s(w, 5, 5);
    EXPECT_EQ(s.tblGames->model()->rowCount(), 6);
    EXPECT_EQ(s.lblNote->text(), "Повреждённых записей пропущено: 1.");
}

TEST_F(frmStatisticsTest, AGameTheHistoryCouldNotTakeIsToldOf) {
    { std::ofstream(dir / "not-a-folder") << "x"; }
    const auto saved = DataFolder::Path();
    DataFolder::UseFolder(dir / "not-a-folder");
    EXPECT_FALSE(GameHistory::Append(Left(5, 5, 2), 3).Ok());
    DataFolder::UseFolder(saved);
    frmStatistics s(w, 5, 5);
    EXPECT_TRUE(s.lblNote->text().contains("Не удалось записать игру в историю"))
        << s.lblNote->text().toStdString();
}

TEST_F(frmStatisticsTest, CtrlSOpensItModallyOverTheMainWindowAndEscapeClosesIt) {
    Prepare();
    bool seen = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* s = qobject_cast<frmStatistics*>(QApplication::activeModalWidget());
        if (!s || !s->isVisible())
            return;
        // A window system activates it, and hands the focus on, a moment
        // after it shows; the keys go to it only then.
        if ((!s->isActiveWindow() || !QApplication::focusWidget()) && waited.elapsed() < 10000)
            return;
        poll.stop();
        seen = true;
        EXPECT_TRUE(s->isActiveWindow());
        EXPECT_EQ(s->windowTitle(), "Статистика");
        EXPECT_TRUE(s->isModal());
        // A dialog of the main window: no taskbar entry of its own.
        EXPECT_EQ(s->parentWidget(), &w);
        EXPECT_EQ(s->windowType(), Qt::Dialog);
        const QPoint off = s->frameGeometry().center() - w.frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        EXPECT_EQ(QApplication::focusWidget(), s->tblSizes);
        QTest::keyClick(s->focusWidget() ? s->focusWidget() : s, Qt::Key_Escape);
        if (s->isVisible()) { // never left open: exec would wait for ever
            ADD_FAILURE() << "Escape did not close the statistics";
            s->reject();
        }
    });
    poll.start(10);
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w.mnuGameStatistics->isEnabled());
    EXPECT_EQ(w.mnuGameStatistics->text(), "&Статистика...");
}

TEST_F(frmStatisticsTest, TheKeysWalkTheTablesAndTheButtons) {
    Prepare();
    frmStatistics s(w, 5, 5);
    ASSERT_TRUE(ShowAndWait(s));
    ASSERT_EQ(QApplication::focusWidget(), s.tblSizes);
    EXPECT_EQ(s.tblSizes->currentIndex(), s.tblSizes->model()->index(0, 0));
    KeyTo(s.tblSizes, Qt::Key_Right);
    KeyTo(s.tblSizes, Qt::Key_Right);
    KeyTo(s.tblSizes, Qt::Key_Down);
    EXPECT_EQ(s.tblSizes->currentIndex(), s.tblSizes->model()->index(1, 2));
    // Tab leaves a table rather than walking its cells.
    KeyTo(s.tblSizes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.tblGames);
    EXPECT_EQ(s.SelectedGame(), records.back()) << "the newest game first";
    KeyTo(s.tblGames, Qt::Key_Down);
    EXPECT_EQ(s.tblGames->currentIndex().row(), 1);
    EXPECT_EQ(s.SelectedGame(), records[4]);
    KeyTo(s.tblGames, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(s.SelectedGame(), records[0]);
    // The buttons take the focus in turn.
    KeyTo(s.tblGames, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdReplay);
    KeyTo(s.cmdReplay, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdSave);
    KeyTo(s.cmdSave, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdReset);
    KeyTo(s.cmdReset, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.cmdClose);
    KeyTo(s.cmdClose, Qt::Key_Space);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(s.result(), QDialog::Accepted);
}

// What a screen reader gets: tables with rows, columns and header cells,
// and each cell the keys move to, by its text.
TEST_F(frmStatisticsTest, AScreenReaderReadsItByRowAndColumn) {
    Prepare();
    HeardRecorder ear;
    frmStatistics s(w, 5, 5);
    ASSERT_TRUE(ShowAndWait(s));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(s.tblSizes);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "По размерам доски");
    QAccessibleTableInterface* grid = table->tableInterface();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->columnCount(), 12);
    EXPECT_EQ(grid->columnDescription(3), "Доля обходов");
    QAccessibleInterface* cell = grid->cellAt(0, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), "66,6 %");
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->rowIndex(), 0);
    EXPECT_EQ(place->columnIndex(), 3);
    const auto headers = place->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    EXPECT_EQ(headers[0]->text(QAccessible::Name), "Доля обходов");
    // Qt 6.4 makes the header cell afresh for its caller and keeps it
    // nowhere; handed to the cache, it goes.
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headers[0]));

    QAccessibleInterface* games = QAccessible::queryAccessibleInterface(s.tblGames);
    ASSERT_NE(games, nullptr);
    EXPECT_EQ(games->role(), QAccessible::Table);
    EXPECT_EQ(games->text(QAccessible::Name), "Игры");
    ASSERT_NE(games->tableInterface(), nullptr);
    EXPECT_EQ(games->tableInterface()->rowCount(), 6);
    EXPECT_EQ(games->tableInterface()->columnDescription(2), "Итог");
    EXPECT_EQ(games->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), "тупик");

    if (!ear.Active())
        GTEST_SKIP() << "no platform accessibility to hear focus events";
    ear.Focused();
    for (int i = 0; i < 3; ++i)
        KeyTo(s.tblSizes, Qt::Key_Right);
    KeyTo(s.tblSizes, Qt::Key_Down);
    std::vector<std::string> heard;
    for (const QString& name : ear.Focused())
        heard.push_back(name.toStdString());
    EXPECT_EQ(heard, (std::vector<std::string>{"3", "2", "66,6 %", "0,0 %"}));
}

// "Повтор" opens the chosen game in the replay window over the statistics,
// a game left too.
TEST_F(frmStatisticsTest, ReplayOpensTheChosenGame) {
    Prepare();
    const std::string history = ReadBytes(GameHistory::File());
    frmStatistics s(w, 5, 5);
    ASSERT_TRUE(ShowAndWait(s));
    KeyTo(s.tblSizes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.tblGames);
    ASSERT_TRUE(s.cmdReplay->isEnabled());
    KeyTo(s.tblGames, Qt::Key_Down); // the game left after three placements
    ASSERT_EQ(s.SelectedGame(), records[4]);
    KeyTo(s.tblGames, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s.cmdReplay);
    KeyTo(s.cmdReplay, Qt::Key_Space);
    auto* replay = s.findChild<frmReplay*>();
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->isVisible());
    EXPECT_EQ(replay->windowModality(), Qt::WindowModal);
    EXPECT_EQ(replay->Game(), records[4].game);
    EXPECT_EQ(replay->Steps(), 3);
    EXPECT_EQ(replay->Search(), nullptr) << "no lost tour to look for in a game left";
    replay->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.findChild<frmReplay*>() == nullptr; }));
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(ReadBytes(GameHistory::File()), history) << "the replay writes nothing";
}

TEST_F(frmStatisticsTest, SaveAsWritesTheHistoryAsCsvWhereTheDialogSays) {
    Prepare();
    const auto file = dir.Path() / std::filesystem::path(u8"история.csv");
    SaveDialogAnswer answer(QString::fromStdU16String(file.u16string()));
    frmStatistics s(w, 5, 5);
    s.cmdSave->click();
    EXPECT_TRUE(answer.asked);
    EXPECT_EQ(answer.parent, &s);
    EXPECT_TRUE(answer.suggested.endsWith("История игр.csv"));
    const std::string csv = ReadBytes(file);
    EXPECT_EQ(csv, HistoryCsv::Text(records));
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7); // a header, six games
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.seen[0].text.contains("история.csv"));
}

TEST_F(frmStatisticsTest, SaveAsNowhereWritesNothingAndAFailureIsShown) {
    Prepare();
    {
        SaveDialogAnswer cancelled{QString()};
        frmStatistics s(w, 5, 5);
        s.cmdSave->click();
        EXPECT_TRUE(cancelled.asked);
        EXPECT_TRUE(boxes.seen.empty());
    }
    SaveDialogAnswer badFolder(QString::fromStdU16String((dir / "no-such" / "x.csv").u16string()));
    frmStatistics s(w, 5, 5);
    s.cmdSave->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(std::filesystem::exists(dir / "no-such"));
}

TEST_F(frmStatisticsTest, ResetAsksFirstAndKeepsTheOldHistoryAsABackup) {
    Prepare();
    const std::string before = ReadBytes(GameHistory::File());
    frmStatistics s(w, 5, 5);
    ASSERT_TRUE(s.cmdReset->isEnabled());

    // The question's safe answer keeps everything.
    s.cmdReset->click();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, frmStatistics::ResetQuestion);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(ReadBytes(GameHistory::File()), before);
    EXPECT_EQ(s.tblSizes->rowCount(), 2);

    // "Сбросить".
    boxes.whileOpen = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "Сбросить")
                        b->click();
    };
    s.cmdReset->click();
    boxes.whileOpen = nullptr;
    ASSERT_EQ(boxes.seen.size(), 3u);
    EXPECT_EQ(boxes.seen[2].icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.seen[2].text.startsWith("История сброшена. Прежняя сохранена в файле "));
    EXPECT_FALSE(std::filesystem::exists(GameHistory::File()));
    std::vector<std::filesystem::path> backups;
    for (const auto& e : std::filesystem::directory_iterator(GameHistory::File().parent_path()))
        if (e.path().filename().string().rfind("history-", 0) == 0) // beside the kept game
            backups.push_back(e.path());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(ReadBytes(backups[0]), before);
    EXPECT_TRUE(
        boxes.seen[2].text.endsWith(QString::fromStdU16String(backups[0].filename().u16string())));
    EXPECT_EQ(s.tblSizes->rowCount(), 0);
    EXPECT_EQ(s.tblGames->model()->rowCount(), 0);
    EXPECT_EQ(s.lblNote->text(), frmStatistics::NoGamesText);
    EXPECT_FALSE(s.cmdReset->isEnabled());

    // The next game starts the new history.
    NewGame(5, 5);
    ClickCell(w, 0, 0);
    w.mnuGameNew->trigger();
    HistoryFile::Contents c;
    ASSERT_TRUE(GameHistory::Open().Load(&c).Ok());
    EXPECT_EQ(c.records.size(), 1u);
}

} // namespace

namespace {

// A player's folders may have names in any language, whatever the locale.
TEST_F(frmStatisticsTest, ResetTellsTheBackupInAFolderOfAnyName) {
    const auto saved = DataFolder::Path();
    DataFolder::UseFolder(dir.Path() / std::filesystem::path(u8"данные игрока"));
    ASSERT_TRUE(GameHistory::Append(Left(5, 5, 2), 3).Ok());
    frmStatistics s(w, 5, 5);
    boxes.whileOpen = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "Сбросить")
                        b->click();
    };
    s.cmdReset->click();
    boxes.whileOpen = nullptr;
    DataFolder::UseFolder(saved);
    ASSERT_EQ(boxes.seen.size(), 2u);
    EXPECT_TRUE(boxes.seen[1].text.contains("данные игрока")) << boxes.seen[1].text.toStdString();
}

} // namespace
