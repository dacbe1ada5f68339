// Every text a label or a name box can show fits it whole, in whatever font
// stands in for Verdana: the extremes of the score file, and the About
// window's links.
#include "ClickLabel.h"
#include "Cp1251.h"
#include "Files.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmAbout.h"
#include "frmMain.h"
#include "frmScores.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// A label fits its text when the text's advance is within its contents.
void ExpectFits(const QLabel* l) {
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->contentsRect().width())
        << "label " << l->text().toStdString() << " is " << l->width() << " px wide, font "
        << QFontInfo(l->font()).family().toStdString() << " " << QFontInfo(l->font()).pixelSize()
        << " px";
}

// A text box fits its text when showing either end needs no scrolling:
// the cursor then moves by exactly the text's advance from start to end.
void ExpectFits(QLineEdit* box) {
    box->setCursorPosition(0);
    box->grab(); // the box works out its scrolling when it paints
    const int start = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    box->setCursorPosition(int(box->text().size()));
    box->grab();
    const int end = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    EXPECT_EQ(end - start, QFontMetrics(box->font()).horizontalAdvance(box->text()))
        << "name " << box->text().toStdString() << " scrolls in " << box->width() << " px";
}

struct TableCase {
    const char* name;
    const char* playerName; // in every row
    int score;              // in every row
    const char* total;
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoresTextFitTest : public testing::TestWithParam<TableCase> {};

TEST_P(ScoresTextFitTest, EveryNameScoreAndTotalFits) {
    const TableCase& c = GetParam();
    TempDir dir;
    std::string file;
    for (int i = 0; i < 5; ++i)
        file += Record(cp1251::FromUtf8(c.playerName), c.score);
    WriteBytes(dir / "hs.dat", file);
    frmMain main(dir / "hs.dat");
    ShowAndWait(main);
    frmScores* s = frmScores::Browse(main);
    ShowAndWait(*s);
    EXPECT_EQ(s->lblScoreTotal->text(), c.total);
    ExpectFits(s->lblScoreTotal);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s->txtName[i]->text(), QString::fromUtf8(c.playerName));
        ExpectFits(s->txtName[i]);
        EXPECT_EQ(s->lblScore[i]->text(), QString::number(c.score));
        ExpectFits(s->lblScore[i]);
        ExpectFits(s->lblPlace[i]);
        // Grown, the row's boxes still keep apart.
        EXPECT_LT(s->lblPlace[i]->geometry().right(), s->txtName[i]->geometry().left());
        EXPECT_LT(s->txtName[i]->geometry().right(), s->lblScore[i]->geometry().left());
        EXPECT_LE(s->lblScore[i]->geometry().right(), s->width());
    }
    for (QLabel* l : s->findChildren<QLabel*>())
        ExpectFits(l);
    s->close();
    QCoreApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, ScoresTextFitTest,
    testing::Values(TableCase{"HighestScoresWideCyrillic", "ЖЖЖЖЖЖЖЖЖЖ", 32767, "163835"},
                    TableCase{"LowestScoresWideCyrillic", "ШШШШШШШШШШ", -32768, "-163840"},
                    TableCase{"WideLatin", "WWWWWWWWWW", -32768, "-163840"},
                    TableCase{"WideSigns", "ЮЮЮЮЮЮЮЮЮЮ", 32767, "163835"}),
    [](const testing::TestParamInfo<TableCase>& i) { return i.param.name; });

TEST(AboutTextFitTest, LinksAndLabelsFit) {
    frmAbout about(nullptr);
    ShowAndWait(about);
    for (QLabel* l : about.findChildren<QLabel*>())
        ExpectFits(l);
    // The links keep their texts whole, within the window's trapezoid.
    for (QLabel* link :
         {static_cast<QLabel*>(about.lblHTTP), static_cast<QLabel*>(about.lblCopyright)}) {
        const QRect g = link->geometry();
        const auto leftEdge = [](int y) { return 111.0 * y / 235; };
        EXPECT_GE(g.left(), leftEdge(g.bottom())) << link->text().toStdString();
        EXPECT_LE(g.right(), 393 - leftEdge(g.bottom()) + 1) << link->text().toStdString();
    }
}

} // namespace
