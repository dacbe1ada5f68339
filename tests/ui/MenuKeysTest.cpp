// The menus by keys and by ear: Alt and a menu's letter open it, an item's
// letter picks it, and a screen reader hears every item's caption as it
// shows and the keys that act on it.
#include "BoardSurface.h"
#include "MainWindowTest.h"
#include "frmScores.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A Cyrillic letter's key, as a keyboard with that layout sends it: its
// capital as the key, the letter as the text.
void Letter(QWidget* to, char16_t capital, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QString text(QChar(capital).toLower());
    QTest::sendKeyEvent(QTest::Press, to, Qt::Key(capital), text, mods);
    QTest::sendKeyEvent(QTest::Release, to, Qt::Key(capital), text, mods);
}

QWidget* Focus(frmMain& w) {
    QWidget* to = w.focusWidget();
    return to ? to : &w;
}

struct MenuKeys {
    QAction* frmMain::*action; // null: the menu bar's item of the menu
    int menu;                  // 0 "Игра", 1 "Справка"
    const char* caption;       // as it shows and is heard
    const char* marked;        // the caption with its letter marked
    const char* binding;       // mnemonic;path;accelerator, as AT-SPI has it
};

void PrintTo(const MenuKeys& c, std::ostream* os) {
    *os << c.marked;
}

// Every item of the menus. The letters within each menu differ; the
// accelerator is what a reader says after the caption.
const MenuKeys kItems[] = {
    {nullptr, 0, "Игра", "&Игра", "Alt+И;Alt+И;Alt+И"},
    {&frmMain::mnuGameNew, 0, "Новая", "&Новая", "Н;Alt+И:Н;Ctrl+N"},
    {&frmMain::mnuGameHint, 0, "Подсказка", "&Подсказка", "П;Alt+И:П;F2"},
    {&frmMain::mnuGameUndo, 0, "Отменить ход", "&Отменить ход", "О;Alt+И:О;Ctrl+Z"},
    {&frmMain::mnuGameRedo, 0, "Вернуть ход", "&Вернуть ход", "В;Alt+И:В;Ctrl+Y, Ctrl+Shift+Z"},
    {&frmMain::mnuGamePause, 0, "Пауза", "Па&уза", "У;Alt+И:У;Pause, P"},
    {&frmMain::mnuGameOptions, 0, "Настройки...", "Нас&тройки...", "Т;Alt+И:Т;Ctrl+O"},
    {&frmMain::mnuGameScores, 0, "Чемпионы...", "&Чемпионы...", "Ч;Alt+И:Ч;Ctrl+C"},
    {&frmMain::mnuGameReplay, 0, "Повтор последней игры...", "Повто&р последней игры...",
     "Р;Alt+И:Р;Ctrl+R"},
    {&frmMain::mnuGameStatistics, 0, "Статистика...", "&Статистика...", "С;Alt+И:С;Ctrl+S"},
    {&frmMain::mnuGameExit, 0, "Выход", "Вы&ход", "Х;Alt+И:Х;Ctrl+X"},
    {nullptr, 1, "Справка", "&Справка", "Alt+С;Alt+С;Alt+С"},
    {&frmMain::mnuHelpAbout, 1, "О программе...", "&О программе...", "О;Alt+С:О;F1"},
};

class MenuItemHeardTest : public MainWindowTest, public testing::WithParamInterface<MenuKeys> {
protected:
    QAction* Action() {
        const MenuKeys& c = GetParam();
        return c.action ? w.*c.action : w.menuBar->actions()[c.menu];
    }
};

TEST_P(MenuItemHeardTest, ShowsItsCaptionAndSaysItsKeys) {
    const MenuKeys& c = GetParam();
    QAction* a = Action();
    EXPECT_EQ(a->text(), QString::fromUtf8(c.marked));
    // One letter marked, drawn underlined: what shows is the caption.
    EXPECT_EQ(a->text().count(u'&'), 1);
    EXPECT_EQ(QString(a->text()).remove(u'&'), QString::fromUtf8(c.caption));

    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(a);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(c.caption));
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    EXPECT_TRUE(item->state().focusable);
    QAccessibleActionInterface* acts = item->actionInterface();
    ASSERT_NE(acts, nullptr);
    ASSERT_FALSE(acts->actionNames().isEmpty()); // greyed items too: their keys are said
    EXPECT_EQ(acts->keyBindingsForAction(acts->actionNames()[0]).join(u';'),
              QString::fromUtf8(c.binding));
    // The item is the one its menu's reader interface hands out.
    QWidget* owner = c.action ? static_cast<QWidget*>(w.menuBar->actions()[c.menu]->menu())
                              : static_cast<QWidget*>(w.menuBar);
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(owner);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->child(int(owner->actions().indexOf(a))), item);
    EXPECT_EQ(item->parent(), menu);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuItemHeardTest, testing::ValuesIn(kItems));

using MenuKeysTest = MainWindowTest;

TEST_F(MenuKeysTest, NoTwoItemsOfAMenuShareALetter) {
    std::vector<QList<QAction*>> menus{w.menuBar->actions()};
    for (QAction* top : w.menuBar->actions())
        menus.push_back(top->menu()->actions());
    for (const QList<QAction*>& items : menus) {
        QSet<int> letters;
        for (QAction* a : items) {
            if (a->isSeparator())
                continue;
            const QKeySequence alt = QKeySequence::mnemonic(a->text());
            ASSERT_FALSE(alt.isEmpty()) << a->text().toStdString();
            EXPECT_FALSE(letters.contains(alt[0].key())) << a->text().toStdString();
            letters.insert(alt[0].key());
        }
    }
}

struct OpenCase {
    const char* name;
    char16_t letter; // with Alt
    int menu;
    const char* first; // the item the menu opens on, heard after the menu
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuOpensTest : public MainWindowTest, public testing::WithParamInterface<OpenCase> {
protected:
    HeardRecorder recorder;
};

TEST_P(MenuOpensTest, AltAndItsLetterOpenItHeard) {
    const OpenCase& c = GetParam();
    ASSERT_TRUE(recorder.Active());
    QMenu* menu = w.menuBar->actions()[c.menu]->menu();
    recorder.Focused();
    Letter(Focus(w), c.letter, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(menu->activeAction(), menu->actions()[0]);
    const std::vector<QString> heard = recorder.Focused();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), QString::fromUtf8(c.first));
    menu->close();
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuOpensTest,
                         testing::Values(OpenCase{"Game", u'И', 0, "Новая"},
                                         OpenCase{"Help", u'С', 1, "О программе..."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuKeysTest, AnItemsLetterPicksIt) {
    HeardRecorder recorder;
    QMenu* game = w.menuBar->actions()[0]->menu();
    Letter(Focus(w), u'И', Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    recorder.Focused();
    Letter(game, u'П'); // the greyed hint: said, not done
    EXPECT_EQ(game->activeAction(), w.mnuGameHint);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(recorder.Focused(), std::vector<QString>{"Подсказка"});
    Letter(game, u'Н'); // a new game
    EXPECT_FALSE(game->isVisible());
    EXPECT_FALSE(w.picScr->ShowsStartup());

    Letter(Focus(w), u'И', Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    Letter(game, u'Ч'); // the champions
    ASSERT_NE(w.ScoresWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.ScoresWindow()));
    w.ScoresWindow()->close();
}

// The keys as a window system sends them: spontaneous events.
void Real(QTest::KeyAction action, QWindow* to, Qt::Key key, Qt::KeyboardModifiers mods,
          const QString& text = {}) {
    QTest::sendKeyEvent(action, to, key, text, mods);
}

// A key as a screen reader hands it back once it has seen it: Qt's AT-SPI
// bridge posts a copy, made anew (no time), to what the key went to, the
// main window's window while no widget has the keyboard. Not spontaneous.
void Copy(QWindow* to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent copy(type, key, mods);
    QCoreApplication::sendEvent(to, &copy);
}

// Alt alone puts the bar in its keyboard mode on its first menu; the copies
// of the same press and release that a reader hands back after it change
// nothing.
TEST_F(MenuKeysTest, AltAloneStaysOnTheBarWhenAReaderHandsTheKeysBack) {
    QWindow* win = w.windowHandle();
    Real(QTest::Press, win, Qt::Key_Alt, Qt::AltModifier);
    Real(QTest::Release, win, Qt::Key_Alt, Qt::NoModifier);
    ASSERT_EQ(w.menuBar->activeAction(), w.menuBar->actions()[0]);
    Copy(win, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    Copy(win, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(w.menuBar->activeAction(), w.menuBar->actions()[0]);
    Real(QTest::Press, win, Qt::Key_Escape, Qt::NoModifier);
    Real(QTest::Release, win, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(w.menuBar->activeAction(), nullptr);
}

// A menu opened with Alt and its letter stays open when a reader hands the
// Alt key's press and release back after them.
TEST_F(MenuKeysTest, AMenuOpenedByItsLetterStaysOpenWhenAReaderHandsTheKeysBack) {
    QWindow* win = w.windowHandle();
    QMenu* game = w.menuBar->actions()[0]->menu();
    Real(QTest::Press, win, Qt::Key_Alt, Qt::AltModifier);
    Real(QTest::Press, win, Qt::Key(u'И'), Qt::AltModifier, QStringLiteral("и"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    Real(QTest::Release, game->windowHandle(), Qt::Key(u'И'), Qt::AltModifier, QStringLiteral("и"));
    Real(QTest::Release, game->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(game->isVisible());
    Copy(win, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    Copy(win, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(game->activeAction(), w.mnuGameNew);
    game->close();
}

// Alt alone reaches the bar while the board has the keyboard too, where Qt
// hands the key's shortcut-override event on to the board, not as from the
// window system; and Escape gives the keyboard back to the board.
TEST_F(MenuKeysTest, AltAloneReachesTheBarWhileTheBoardHasTheKeyboard) {
    NewGame(5, 5);
    ASSERT_EQ(w.focusWidget(), static_cast<QWidget*>(w.picScr));
    QWindow* win = w.windowHandle();
    Real(QTest::Press, win, Qt::Key_Alt, Qt::AltModifier);
    Real(QTest::Release, win, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(w.menuBar->activeAction(), w.menuBar->actions()[0]);
    Real(QTest::Press, win, Qt::Key_Escape, Qt::NoModifier);
    Real(QTest::Release, win, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(w.menuBar->activeAction(), nullptr);
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.picScr));
}

} // namespace
