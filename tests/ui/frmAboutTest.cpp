#include "frmAbout.h"

#include "ArtLabel.h"
#include "Artwork.h"
#include "ClickLabel.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmMain.h"

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Zone {
    const char* name;
    int x, y; // twips
    bool pressMoves;
    bool releaseCloses;
};

void PrintTo(const Zone& z, std::ostream* os) {
    *os << z.name;
}

class ZoneTest : public testing::TestWithParam<Zone> {};

TEST_P(ZoneTest, PressMovesAndReleaseCloses) {
    const Zone& z = GetParam();
    EXPECT_EQ(frmAbout::StartsMove(1, z.x, z.y), z.pressMoves);
    EXPECT_FALSE(frmAbout::StartsMove(2, z.x, z.y)); // only the left button moves
    EXPECT_EQ(frmAbout::ClosesOnRelease(z.x, z.y), z.releaseCloses);
}

INSTANTIATE_TEST_SUITE_P(Points, ZoneTest,
                         testing::Values(Zone{"OnTheCloseMark", 5550, 300, false, true},
                                         Zone{"TitleBar", 3000, 300, true, false},
                                         Zone{"RightOfTheBand", 5700, 300, true, false},
                                         Zone{"BelowTheBand", 5450, 520, false, false},
                                         Zone{"BandLeftEdgeClosesButMoves", 5430, 300, true, true},
                                         Zone{"BandRightEdgeClosesButMoves", 5655, 300, true, true},
                                         Zone{"JustInsideLeftEdge", 5431, 300, false, true},
                                         Zone{"BandTop", 5490, 180, true, true},
                                         Zone{"AboveTheBand", 5490, 165, true, false},
                                         Zone{"BandBottom", 5340, 495, false, true},
                                         Zone{"BodyOfTheWindow", 3000, 1500, false, false},
                                         Zone{"LastTitleRow", 3000, 585, true, false}),
                         [](const testing::TestParamInfo<Zone>& i) { return i.param.name; });

// Every pixel of the painted close mark must be where a release closes the
// window: the mark was once an upright square, a third of it dead and its
// upper-left part starting a drag.
TEST(frmAboutTest, PaintedCloseMarkLiesInsideTheCloseBand) {
    const QRgb bar = qRgb(16, 63, 159);
    for (qreal dpr : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage art = Artwork::AboutBackground(dpr).convertToFormat(QImage::Format_RGB32);
        int markPixels = 0, whitePixels = 0;
        for (int dy = 0; dy < int(38 * dpr); ++dy) {
            for (int dx = int(330 * dpr); dx < art.width(); ++dx) {
                const qreal lx = (dx + 0.5) / dpr, ly = (dy + 0.5) / dpr;
                // Only the bar inside the window, clear of the rim on its
                // slanted right edge (393, 0)-(283, 235).
                if (lx > 393 - 110 * ly / 235 - 3)
                    continue;
                const QRgb c = art.pixel(dx, dy);
                if (c == bar)
                    continue;
                ++markPixels;
                whitePixels += qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
                // Where the pointer on this device pixel lands, rounded or cut.
                for (int px : {int(std::floor(lx)), int(std::lround(lx))})
                    for (int py : {int(std::floor(ly)), int(std::lround(ly))}) {
                        ASSERT_TRUE(frmAbout::ClosesOnRelease(px * 15, py * 15))
                            << "mark pixel " << dx << "," << dy << " outside the band";
                        // Nor does a press there start a drag, whose move
                        // loop (the system's, on Windows) takes the release.
                        ASSERT_FALSE(frmAbout::StartsMove(1, px * 15, py * 15))
                            << "mark pixel " << dx << "," << dy << " on the band's edge";
                    }
            }
        }
        EXPECT_GT(markPixels, int(150 * dpr * dpr)); // a button, not a speck
        EXPECT_GT(whitePixels, int(20 * dpr * dpr)); // with its x
    }
}

// Catches what the window hands to the shell.
class ShellCatcher : public QObject {
    Q_OBJECT
public:
    ShellCatcher() {
        QDesktopServices::setUrlHandler("https", this, "Open");
        QDesktopServices::setUrlHandler("mailto", this, "Open");
    }
    ~ShellCatcher() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");
    }
    std::vector<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

TEST(frmAboutTest, ShowsTitleAndVersion) {
    frmAbout about(nullptr);
    EXPECT_EQ(about.lblTitle->text(), "Vorlen Tisk v1.1");
    EXPECT_EQ(about.lblTitleShadow->text(), about.lblTitle->text());
    about.SetTitle("Другое");
    EXPECT_EQ(about.lblTitleShadow->text(), "Другое");
    EXPECT_EQ(about.windowTitle(), QString(24, u' ') + "О программе \"Ворлен Тиск\"");
    EXPECT_EQ(about.size(), QSize(394, 235));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
}

TEST(frmAboutTest, LinksHandTheirTextsToTheShell) {
    EXPECT_EQ(frmAbout::MailLink(),
              "mailto:vorlen-tisk@example.org?subject=%22Ворлен Тиск v1.1%22");
    ShellCatcher shell;
    frmAbout about(nullptr);
    ShowAndWait(about);
    QTest::mouseClick(about.lblHTTP, Qt::LeftButton);
    QTest::mouseClick(about.lblCopyright, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0], QUrl(about.lblHTTP->text()));
    EXPECT_EQ(shell.opened[0].toString(), "https://vorlen.example.org/");
    EXPECT_EQ(shell.opened[1], QUrl(frmAbout::MailLink(), QUrl::TolerantMode));
    EXPECT_EQ(shell.opened[1].query(QUrl::FullyDecoded), "subject=\"Ворлен Тиск v1.1\"");
    EXPECT_EQ(about.lblHTTP->cursor().shape(), Qt::PointingHandCursor);
}

TEST(frmAboutTest, PictureButtonAndCloseMarkClose) {
    frmAbout about(nullptr);
    ShowAndWait(about);
    QTest::mouseClick(about.imgOK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());

    frmAbout again(nullptr);
    ShowAndWait(again);
    QTest::mouseRelease(&again, Qt::LeftButton, {}, QPoint(350, 20)); // (5250, 300) twips
    EXPECT_TRUE(again.isVisible()) << "outside the band";
    QTest::mouseRelease(&again, Qt::RightButton, {}, QPoint(370, 20)); // (5550, 300) twips
    EXPECT_FALSE(again.isVisible());
}

// By the keyboard: "OK" has the focus first, so Return closes the window;
// Tab goes round the two links and "OK", and Space or Enter acts on the
// one that has it. A screen reader hears links and a button; nothing of it
// is drawn.
TEST(frmAboutTest, KeysReachTheLinksAndClose) {
    ShellCatcher shell;
    frmAbout about(nullptr);
    ShowAndWait(about);
    ASSERT_EQ(about.focusWidget(), about.imgOK);
    QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(about.imgOK);
    EXPECT_EQ(ok->role(), QAccessible::Button);
    EXPECT_EQ(ok->text(QAccessible::Name), "OK");
    const QImage before = about.grab().toImage();

    const auto key = [&](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(about.focusWidget(), Qt::Key(k), mods);
    };
    key(Qt::Key_Tab);
    ASSERT_EQ(about.focusWidget(), about.lblHTTP);
    EXPECT_EQ(about.grab().toImage(), before); // no focus drawn
    QAccessibleInterface* site = QAccessible::queryAccessibleInterface(about.lblHTTP);
    EXPECT_EQ(site->role(), QAccessible::Link);
    EXPECT_EQ(site->text(QAccessible::Name), "Сайт программы: https://vorlen.example.org/");
    key(Qt::Key_Space);
    key(Qt::Key_Tab);
    ASSERT_EQ(about.focusWidget(), about.lblCopyright);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(about.lblCopyright)->text(QAccessible::Name),
              "Письмо автору: © Студия «Кривой конь»");
    key(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0].toString(), "https://vorlen.example.org/");
    EXPECT_EQ(shell.opened[1].scheme(), "mailto");
    key(Qt::Key_Return);
    EXPECT_EQ(shell.opened.size(), 3u);
    EXPECT_TRUE(about.isVisible());
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(about.focusWidget(), about.lblHTTP);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(about.focusWidget(), about.imgOK);
    key(Qt::Key_Space);
    EXPECT_FALSE(about.isVisible());

    frmAbout again(nullptr);
    ShowAndWait(again);
    QTest::keyClick(again.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST(frmAboutTest, ShapeIsTheTrapezoid) {
    frmAbout about(nullptr);
    const QRegion mask = about.mask();
    EXPECT_TRUE(mask.contains(QPoint(196, 117)));
    EXPECT_TRUE(mask.contains(QPoint(2, 1)));
    EXPECT_TRUE(mask.contains(QPoint(390, 1)));
    EXPECT_TRUE(mask.contains(QPoint(150, 230)));
    EXPECT_FALSE(mask.contains(QPoint(5, 200)));   // cut-away lower left
    EXPECT_FALSE(mask.contains(QPoint(385, 200))); // cut-away lower right
}

TEST(frmAboutTest, F1OpensItModallyOverTheMainWindow) {
    TempDir dir;
    frmMain w(dir / "hs.dat");
    ShowAndWait(w);
    bool seen = false;
    // Looks for the window while it is open; the timer goes with the test,
    // so it can never fire into a later one.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* a = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        if (!a)
            return;
        poll.stop();
        seen = true;
        EXPECT_TRUE(a->isModal());
        EXPECT_EQ(a->parentWidget(), &w);
        EXPECT_LE((a->frameGeometry().center() - w.frameGeometry().center()).manhattanLength(), 2);
        a->reject();
    });
    poll.start(10);
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_TRUE(seen);
}

} // namespace

#include "frmAboutTest.moc"
