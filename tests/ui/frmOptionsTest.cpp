#include "frmOptions.h"

#include "BoardSizeSettings.h"
#include "BoardSurface.h"
#include "MessageBoxCloser.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace {

class frmOptionsTest : public testing::Test {
protected:
    frmOptionsTest() {
        BoardSizeSettings::WriteBoardSize(8, 8);
        main = std::make_unique<frmMain>(dir / "hs.dat");
        ShowAndWait(*main);
    }
    // The size the store holds now.
    static BoardSizeSettings::BoardSize Stored() { return BoardSizeSettings::ReadBoardSize(); }

    TempDir dir;
    MessageBoxCloser boxes;
    std::unique_ptr<frmMain> main;
};

struct SizeCase {
    const char* name;
    const char* width;
    const char* height;
    const char* message; // nullptr: accepted
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SizeEntryTest : public frmOptionsTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(SizeEntryTest, ChecksWidthThenHeight) {
    const SizeCase& c = GetParam();
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.txtFieldWidth->text(), "8");
    EXPECT_EQ(dialog.txtFieldHeight->text(), "8");
    dialog.txtFieldWidth->setText(QString::fromUtf8(c.width));
    dialog.txtFieldHeight->setText(QString::fromUtf8(c.height));
    QTest::keyClick(&dialog, Qt::Key_Return);
    if (c.message) {
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.seen[0].title, "Vorlen Tisk");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(main->FieldWidth(), 8);
        EXPECT_EQ(main->FieldHeight(), 8);
        EXPECT_TRUE(main->picScr->ShowsStartup()); // no game started
        // Cancel afterwards leaves the next game at the old size.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        main->mnuGameNew_Click();
        EXPECT_EQ(main->picScr->width(), 8 * 32 + 4);
        EXPECT_EQ(Stored(), (BoardSizeSettings::BoardSize{8, 8}));
    } else {
        EXPECT_TRUE(boxes.seen.empty());
        EXPECT_FALSE(dialog.isVisible());
        const int w = QString::fromUtf8(c.width).toInt(), h = QString::fromUtf8(c.height).toInt();
        EXPECT_EQ(main->FieldWidth(), w);
        EXPECT_EQ(Stored(), (BoardSizeSettings::BoardSize{w, h}));
        EXPECT_FALSE(main->picScr->ShowsStartup());
        EXPECT_EQ(main->picScr->width(), w * 32 + 4);
        EXPECT_EQ(main->picScr->height(), h * 32 + 4);
    }
}

const char* const Horizontal = "Инвалидный горизонтальный размер:   3<=X<=16";
const char* const Vertical = "Инвалидный вертикальный размер:   3<=X<=16";

INSTANTIATE_TEST_SUITE_P(Sizes, SizeEntryTest,
                         testing::Values(SizeCase{"WidthTwo", "2", "8", Horizontal},
                                         SizeCase{"WidthSeventeen", "17", "8", Horizontal},
                                         SizeCase{"NarrowAndTall", "3", "16", nullptr},
                                         SizeCase{"HeightOne", "8", "1", Vertical},
                                         SizeCase{"BothWrongShowsOnlyWidth", "1", "99", Horizontal},
                                         SizeCase{"LettersInHeight", "8", "ab", Vertical},
                                         SizeCase{"EmptyWidth", "", "8", Horizontal},
                                         SizeCase{"EmptyHeight", "8", "", Vertical},
                                         SizeCase{"Largest", "16", "16", nullptr}),
                         [](const testing::TestParamInfo<SizeCase>& i) { return i.param.name; });

// One key as the X11 platform delivers it: key code, modifiers and the text
// it types (Delete types U+007F, Ctrl+A U+0001, arrows nothing).
struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    const char16_t* text;
};

struct WidthKeysCase {
    const char* name;
    int cursor; // where the cursor stands in "12" before the keys
    std::vector<Key> keys;
    const char* expected;
};

void PrintTo(const WidthKeysCase& c, std::ostream* os) {
    *os << c.name;
}

class WidthKeysTest : public frmOptionsTest, public testing::WithParamInterface<WidthKeysCase> {};

TEST_P(WidthKeysTest, EveryTypedNonDigitIsDropped) {
    const WidthKeysCase& c = GetParam();
    QGuiApplication::clipboard()->setText("7");
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    QLineEdit* width = dialog.txtFieldWidth;
    width->setFocus();
    width->setText("12");
    width->setCursorPosition(c.cursor);
    for (const Key& k : c.keys) {
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods, QString::fromUtf16(k.text));
        QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, QString::fromUtf16(k.text));
        QApplication::sendEvent(width, &press);
        QApplication::sendEvent(width, &release);
    }
    EXPECT_EQ(width->text(), QString::fromUtf8(c.expected));
    EXPECT_TRUE(dialog.isVisible());
}

const Key Delete{Qt::Key_Delete, Qt::NoModifier, u"\x7f"};
const Key Backspace{Qt::Key_Backspace, Qt::NoModifier, u"\b"};
const Key Home{Qt::Key_Home, Qt::NoModifier, u""};
const Key End{Qt::Key_End, Qt::NoModifier, u""};
const Key Left{Qt::Key_Left, Qt::NoModifier, u""};
const Key CtrlA{Qt::Key_A, Qt::ControlModifier, u"\x01"};
const Key CtrlV{Qt::Key_V, Qt::ControlModifier, u"\x16"};
const Key CtrlX{Qt::Key_X, Qt::ControlModifier, u"\x18"};
const Key Three{Qt::Key_3, Qt::NoModifier, u"3"};

INSTANTIATE_TEST_SUITE_P(
    Keys, WidthKeysTest,
    testing::Values(
        // Delete is what a player erases the width with: Backspace is dropped.
        WidthKeysCase{"DeleteAfterHome", 2, {Home, Delete}, "2"},
        WidthKeysCase{"DeleteThenDigit", 0, {Delete, Delete, Three}, "3"},
        WidthKeysCase{"LeftArrowThenDigit", 2, {Left, Delete, Three}, "13"},
        WidthKeysCase{"EndThenDigitIsCutAtTwo", 0, {End, Three}, "12"},
        WidthKeysCase{"CtrlASelectsForTheNextDigit", 2, {CtrlA, Three}, "3"},
        // Ctrl+V types code 22, which is no digit: it once pasted letters.
        WidthKeysCase{"CtrlVIsDropped", 0, {CtrlA, CtrlV}, "12"},
        WidthKeysCase{"CtrlXIsDropped", 0, {CtrlA, CtrlX}, "12"},
        WidthKeysCase{"BackspaceIsDropped", 2, {Backspace}, "12"},
        WidthKeysCase{"LatinLetterIsDropped", 1, {{Qt::Key_A, Qt::NoModifier, u"a"}}, "12"},
        WidthKeysCase{"CyrillicLetterIsDropped", 1, {{0x416, Qt::NoModifier, u"ж"}}, "12"},
        WidthKeysCase{"SpaceIsDropped", 1, {{Qt::Key_Space, Qt::NoModifier, u" "}}, "12"},
        WidthKeysCase{"SignIsDropped", 0, {{Qt::Key_Minus, Qt::NoModifier, u"-"}}, "12"}),
    [](const testing::TestParamInfo<WidthKeysCase>& i) { return i.param.name; });

// A paste the key filter never sees (the context menu's "Paste") brings
// in the clipboard's digits only; the height box takes it whole.
TEST_F(frmOptionsTest, PasteIntoTheWidthBoxInsertsOnlyDigits) {
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    const auto pasted = [&](QLineEdit* box, const char* before, int cursor, const char* clip) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(clip));
        box->setText(QString::fromUtf8(before));
        box->setCursorPosition(cursor);
        box->paste();
        return box->text();
    };
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "1", 1, "ab"), "1");
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "", 0, "a6"), "6");
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "1", 0, "Ж"), "1");
    EXPECT_EQ(dialog.txtFieldWidth->cursorPosition(), 0);
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "", 0, "9"), "9");
    // Filtered first, then cut to two: what the box's limit alone would
    // have cut to "x1" first, and then to "1".
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "", 0, "x1y2"), "12");
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "", 0, "a1b2c3"), "12");
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "5", 0, "x1y2"), "15");
    EXPECT_EQ(dialog.txtFieldWidth->cursorPosition(), 1);
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "5", 1, "x1y2"), "51");
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "12", 1, "x7"), "12");
    EXPECT_EQ(pasted(dialog.txtFieldWidth, "12", 2, "zzzzzzzzzzzzzzzzzzzz34"), "12");
    EXPECT_EQ(pasted(dialog.txtFieldHeight, "1", 1, "ab"), "1a");
    EXPECT_EQ(pasted(dialog.txtFieldHeight, "", 0, "x1y2"), "x1");
}

// The window's given size is its client area: its buttons end 8 pixels
// above its bottom edge, inside it.
TEST_F(frmOptionsTest, TheGivenSizeIsTheClientAreaAndHoldsTheButtons) {
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    EXPECT_EQ(dialog.size(), QSize(209, 127));
    for (QWidget* button : std::initializer_list<QWidget*>{dialog.cmdOK, dialog.cmdCancel}) {
        EXPECT_TRUE(dialog.rect().contains(button->geometry()));
        EXPECT_EQ(dialog.height() - button->geometry().bottom() - 1, 8);
    }
}

TEST_F(frmOptionsTest, HeightBoxTakesAnyCharacter) {
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    QLineEdit* height = dialog.txtFieldHeight;
    height->setFocus();
    height->clear();
    QTest::keyClicks(height, "x5");
    EXPECT_EQ(height->text(), "x5");
    QTest::keyClick(height, Qt::Key_Backspace);
    EXPECT_EQ(height->text(), "x");
    QTest::keyClicks(height, "123");
    EXPECT_EQ(height->text(), "x1"); // two characters at most
}

struct EnterCase {
    const char* name;
    bool focusCancel;
    bool accepted;
};

class EnterTest : public frmOptionsTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, EnterPressesTheFocusedButtonOrElseOK) {
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    dialog.txtFieldWidth->setText("5");
    dialog.txtFieldHeight->setText("6");
    if (GetParam().focusCancel)
        dialog.cmdCancel->setFocus();
    else
        dialog.txtFieldHeight->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), GetParam().accepted ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(main->FieldWidth(), GetParam().accepted ? 5 : 8);
    EXPECT_EQ(Stored().width, GetParam().accepted ? 5 : 8);
    EXPECT_EQ(main->picScr->ShowsStartup(), !GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Focus, EnterTest,
                         testing::Values(EnterCase{"InHeightBox", false, true},
                                         EnterCase{"OnCancel", true, false}),
                         [](const testing::TestParamInfo<EnterCase>& i) { return i.param.name; });

TEST_F(frmOptionsTest, AcceptingTheOpeningSizesStillStoresAndStartsAGame) {
    BoardSizeSettings::OpenUserStore()->clear();
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_EQ(BoardSizeSettings::OpenUserStore()->value("Options/FieldWidth").toString(), "8");
    EXPECT_FALSE(main->picScr->ShowsStartup());
    EXPECT_TRUE(main->picScr->isEnabled());
}

TEST_F(frmOptionsTest, NextRunReadsTheAcceptedSize) {
    {
        frmOptions dialog(*main);
        dialog.txtFieldWidth->setText("12");
        dialog.txtFieldHeight->setText("5");
        dialog.cmdOK_Click();
    }
    frmMain next(dir / "hs.dat");
    EXPECT_EQ(next.FieldWidth(), 12);
    EXPECT_EQ(next.FieldHeight(), 5);
    next.mnuGameNew_Click();
    EXPECT_EQ(next.picScr->width(), 12 * 32 + 4);
}

TEST_F(frmOptionsTest, SettingsItemIsDisabledWhileAGameRuns) {
    main->SetFieldWidth(3);
    main->SetFieldHeight(3);
    main->mnuGameNew_Click();
    EXPECT_TRUE(main->mnuGameOptions->isEnabled());
    ClickCell(*main, 0, 0);
    EXPECT_FALSE(main->mnuGameOptions->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier); // does nothing now
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Eight placements, then stuck on (2, 1).
    for (auto [x, y] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 2}, {1, 0}, {0, 2}}) {
        ClickCell(*main, x, y);
        EXPECT_FALSE(main->mnuGameOptions->isEnabled());
    }
    ClickCell(*main, 2, 1);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_TRUE(main->mnuGameOptions->isEnabled());
}

TEST_F(frmOptionsTest, CtrlOOpensTheDialogModally) {
    bool seen = false;
    // Looks for the dialog while it is open; the timer goes with the test,
    // so it can never fire into a later one.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* d = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        if (!d)
            return;
        poll.stop();
        seen = true;
        EXPECT_TRUE(d->isModal());
        EXPECT_EQ(d->windowTitle(), "На стройку :-)");
        EXPECT_EQ(d->parentWidget(), main.get());
        d->txtFieldWidth->setText("4");
        d->txtFieldHeight->setText("6");
        d->cmdOK_Click();
    });
    poll.start(10);
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(seen);
    EXPECT_EQ(main->picScr->width(), 4 * 32 + 4);
    EXPECT_EQ(main->picScr->height(), 6 * 32 + 4);
}

TEST_F(frmOptionsTest, FailedSettingsWriteIsShownAndTheSizeStillApplies) {
    const QString usual = BoardSizeSettings::OpenUserStore()->fileName();
    TempDir broken;
    { std::ofstream(broken / "file") << "x"; }
    // A store whose folder is a file cannot be written.
    BoardSizeSettings::UseFileStore(
        QString::fromStdString((broken / "file" / "Qvr.conf").string()));
    frmOptions dialog(*main);
    dialog.txtFieldWidth->setText("5");
    dialog.txtFieldHeight->setText("7");
    dialog.cmdOK_Click();
    BoardSizeSettings::UseFileStore(usual);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.seen[0].text.startsWith("Не удалось сохранить размер поля"));
    EXPECT_EQ(main->picScr->width(), 5 * 32 + 4);
}

} // namespace

namespace {

// The dialog opens with the width selected in its focused box: a digit
// typed replaces it, as Backspace is no key of that box.
TEST_F(frmOptionsTest, OpensWithTheWidthSelectedSoThatTypingReplacesIt) {
    frmOptions dialog(*main);
    // Selected before it shows, whatever focus reason the platform gives.
    EXPECT_EQ(dialog.txtFieldWidth->selectedText(), "8");
    ShowAndWait(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtFieldWidth);
    EXPECT_EQ(dialog.txtFieldWidth->selectedText(), "8");
    QTest::keyClicks(QApplication::focusWidget(), "12");
    EXPECT_EQ(dialog.txtFieldWidth->text(), "12");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // Qt selects on Tab
    EXPECT_EQ(dialog.txtFieldHeight->selectedText(), "8");
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(main->FieldWidth(), 12);
    EXPECT_EQ(main->FieldHeight(), 5);
}

struct RetypeCase {
    const char* name;
    const char* width;
    const char* height;
    bool widthWrong; // else the height is
};

void PrintTo(const RetypeCase& c, std::ostream* os) {
    *os << c.name;
}

class RetypeTest : public frmOptionsTest, public testing::WithParamInterface<RetypeCase> {};

// After the error box the wrong value stands selected in its focused box,
// to be typed anew.
TEST_P(RetypeTest, TheWrongValueIsSelectedAfterTheError) {
    const RetypeCase& c = GetParam();
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    dialog.txtFieldWidth->setText(QString::fromUtf8(c.width));
    dialog.txtFieldHeight->setText(QString::fromUtf8(c.height));
    dialog.cmdOK->setFocus(); // the wrong box had no focus
    QTest::keyClick(&dialog, Qt::Key_Return);
    ASSERT_EQ(boxes.seen.size(), 1u);
    QLineEdit* wrong = c.widthWrong ? dialog.txtFieldWidth : dialog.txtFieldHeight;
    EXPECT_EQ(dialog.focusWidget(), wrong); // once the dialog is active again
    EXPECT_EQ(wrong->selectedText(), wrong->text());
    QTest::keyClicks(wrong, "9");
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_FALSE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Values, RetypeTest,
                         testing::Values(RetypeCase{"WidthTooSmall", "2", "8", true},
                                         RetypeCase{"WidthEmpty", "", "8", true},
                                         RetypeCase{"HeightTooLarge", "8", "17", false},
                                         RetypeCase{"HeightNotANumber", "8", "x", false}),
                         [](const testing::TestParamInfo<RetypeCase>& info) {
                             return std::string(info.param.name);
                         });

// A screen reader builds the line it speaks from the text's attribute runs:
// a run that ends where it starts made Orca drop the last character of a
// box ("16" said as "1"). A box's one run spans its whole text, and the
// line at any offset is the whole value.
TEST_F(frmOptionsTest, ABoxsTextIsOneRunAndOneLine) {
    frmOptions dialog(*main);
    ShowAndWait(dialog);
    for (const char* value : {"8", "16"}) {
        dialog.txtFieldWidth->setText(QString::fromUtf8(value));
        const int n = int(std::strlen(value));
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(dialog.txtFieldWidth)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), n);
        for (int offset = 0; offset <= n; ++offset) {
            int start = -5, end = -5;
            EXPECT_EQ(text->attributes(offset, &start, &end), "");
            EXPECT_EQ(start, 0) << value << " at " << offset;
            EXPECT_EQ(end, n) << value << " at " << offset;
            EXPECT_EQ(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                      QString::fromUtf8(value));
        }
        EXPECT_EQ(text->text(0, n), QString::fromUtf8(value));
    }
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dialog.txtFieldWidth);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(box->text(QAccessible::Name), "По горизонтали:");
    EXPECT_EQ(box->text(QAccessible::Value), "16");
    EXPECT_TRUE(box->state().editable);
    // Selected on opening, as a reader reports it.
    dialog.txtFieldWidth->selectAll();
    int start = -1, end = -1;
    ASSERT_EQ(box->textInterface()->selectionCount(), 1);
    box->textInterface()->selection(0, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
}

} // namespace
