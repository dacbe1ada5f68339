// The champions window as a screen reader hears it: a table by row and
// column behind the button, the player's score with the name being
// entered, and a word once the name is stored.
#include "ScoresTable.h"
#include "UiHelpers.h"
#include "frmMain.h"
#include "frmScores.h"

#include "MainWindowTest.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScoresHeardTest : public MainWindowTest {
protected:
    // A 3 x 3 game ended at once by a click on the centre: score 11.
    frmScores* QualifyingGame() {
        NewGame(3, 3);
        ClickCell(w, 1, 1);
        return w.ScoresWindow();
    }
    // The table's rows as a reader reads them through the table interface.
    static std::vector<QString> Rows(QAccessibleInterface* table) {
        QAccessibleTableInterface* t = table->tableInterface();
        std::vector<QString> rows;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << t->cellAt(r, c)->text(QAccessible::Name);
            rows.push_back(cells.join(" | "));
        }
        return rows;
    }
    void Key(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(to, Qt::Key(key), mods);
    }
};

TEST_F(ScoresHeardTest, TheTableIsRowsAndColumnsBehindTheButton) {
    HeardRecorder recorder;
    ASSERT_TRUE(recorder.Active());
    w.mnuGameScores->trigger();
    frmScores* s = w.ScoresWindow();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(ShowAndWait(*s));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(s->tblScores);
    ASSERT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Таблица рекордов");
    ASSERT_NE(table->tableInterface(), nullptr);
    const std::vector<QString> names = {QString::fromStdString(s->Table().Scores()[0].Name),
                                        QString::fromStdString(s->Table().Scores()[4].Name)};
    EXPECT_EQ(Rows(table), (std::vector<QString>{"1 | " + names[0] + " | 5",
                                                 "2 | " + s->txtName[1]->text() + " | 4",
                                                 "3 | " + s->txtName[2]->text() + " | 3",
                                                 "4 | " + s->txtName[3]->text() + " | 2",
                                                 "5 | " + names[1] + " | 1", "Итого: |  | 15"}));
    QAccessibleTableInterface* t = table->tableInterface();
    for (int c = 0; c < 3; ++c) {
        QAccessibleTableCellInterface* cell = t->cellAt(2, c)->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->rowIndex(), 2);
        EXPECT_EQ(cell->columnIndex(), c);
        ASSERT_EQ(cell->columnHeaderCells().size(), 1);
        EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name),
                  (QStringList{"Место", "Имя", "Счёт"}[c]));
        EXPECT_EQ(t->columnDescription(c), (QStringList{"Место", "Имя", "Счёт"}[c]));
        EXPECT_EQ(table->indexOfChild(t->cellAt(2, c)), 2 * 3 + c);
        EXPECT_EQ(t->cellAt(2, c)->parent(), table);
    }
    // Where each cell is shown: its widget's place.
    EXPECT_EQ(t->cellAt(0, 2)->rect(),
              QRect(s->lblScore[0]->mapToGlobal(QPoint(0, 0)), s->lblScore[0]->size()));

    // The button has the focus; Tab takes it to the table, whose first cell
    // the reader is told of; the arrows move by row and column and stop at
    // the edges, saying the same cell again as another object.
    ASSERT_EQ(s->focusWidget(), s->cmdOK);
    recorder.Focused();
    Key(s->cmdOK, Qt::Key_Tab);
    ASSERT_EQ(s->focusWidget(), s->tblScores);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.heard.size() >= 2; }, 5000));
    EXPECT_EQ(recorder.Focused(), (std::vector<QString>{"Таблица рекордов", "1"}));
    Key(s->tblScores, Qt::Key_Right);
    Key(s->tblScores, Qt::Key_Right);
    Key(s->tblScores, Qt::Key_Down);
    Key(s->tblScores, Qt::Key_Right);
    EXPECT_EQ(recorder.Focused(), (std::vector<QString>{names[0], "5", "4", "4"}));
    Key(s->tblScores, Qt::Key_End);
    Key(s->tblScores, Qt::Key_Down);
    const std::vector<HeardRecorder::Heard> edge = recorder.heard;
    EXPECT_EQ(recorder.Focused(), (std::vector<QString>{"Итого:", "Итого:"}));
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_NE(edge[0].id, edge[1].id);
    EXPECT_EQ(table->focusChild()->text(QAccessible::Name), "Итого:");
    EXPECT_TRUE(table->focusChild()->state().focused);
    Key(s->tblScores, Qt::Key_Home);
    EXPECT_EQ(recorder.Focused(), std::vector<QString>{"1"});
    Key(s->tblScores, Qt::Key_Tab);
    EXPECT_EQ(s->focusWidget(), s->cmdOK);
    // It takes no mouse: clicks reach the widgets it reads.
    EXPECT_TRUE(s->tblScores->testAttribute(Qt::WA_TransparentForMouseEvents));
    Key(s->cmdOK, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.ScoresWindow() == nullptr; }, 5000));
}

TEST_F(ScoresHeardTest, TheNameBoxSaysTheScoreAndIsTheFocusBeforeTheWindowShows) {
    HeardRecorder recorder;
    ASSERT_TRUE(recorder.Active());
    frmScores* s = nullptr;
    // Every widget of the window the focus goes to: the box alone, once,
    // never the button first and the box after.
    std::vector<QWidget*> focused;
    QObject::connect(qApp, &QApplication::focusChanged, &w, [&](QWidget*, QWidget* now) {
        if (now && qobject_cast<frmScores*>(now->window()))
            focused.push_back(now);
    });
    s = QualifyingGame();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(ShowAndWait(*s));
    QLineEdit* box = s->txtName[0];
    EXPECT_EQ(s->focusWidget(), box);
    EXPECT_EQ(box->selectedText(), "Аноним");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
              "Имя, место 1, счёт 11");
    EXPECT_EQ(focused, std::vector<QWidget*>{box});
    EXPECT_EQ(box->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    recorder.Focused();
    QTest::keyClicks(box, "Bob");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(s->cmdOK->text(), "OK");
    // The focus leaves the box for the button, and the last word is the
    // line that says the name is stored.
    const std::vector<QString> heard = recorder.Focused();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), frmScores::SavedText);
    // The table reads the stored name.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(s->tblScores);
    EXPECT_EQ(table->tableInterface()->cellAt(0, 1)->text(QAccessible::Name), "Bob");
    QTest::keyClick(s->cmdOK, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.ScoresWindow() == nullptr; }, 5000));
}

} // namespace
