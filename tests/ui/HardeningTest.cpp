// Damaged and missing score files and hand-edited settings, through the
// real windows: no crash, five rows, a Russian error box where a read or a
// write failed, and the main window never left disabled.
#include "BoardSizeSettings.h"
#include "BoardSurface.h"
#include "Files.h"
#include "HighScores.h"
#include "MessageBoxCloser.h"
#include "TempDir.h"
#include "UiHelpers.h"
#include "frmMain.h"
#include "frmScores.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

std::string Rows(int count) {
    std::string b;
    for (int i = 0; i < count; ++i)
        b += Record("Row" + std::to_string(i), 9 - i);
    return b;
}

struct FileCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> prepare;
    const char* error; // the start of the error text, or nullptr
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class ScoreFileFaultTest : public testing::TestWithParam<FileCase> {
protected:
    // Plays a 3 x 3 game ended on the centre: score 11.
    void QualifyingGame(frmMain& w) {
        w.SetFieldWidth(3);
        w.SetFieldHeight(3);
        w.mnuGameNew_Click();
        ClickCell(w, 1, 1);
    }
    TempDir dir;
};

TEST_P(ScoreFileFaultTest, NoCrashNoLostScoreNoDisabledWindow) {
    const FileCase& c = GetParam();
    const auto file = dir / "hs.dat";
    c.prepare(file);
    const std::string before = std::filesystem::is_regular_file(file) ? ReadBytes(file) : "";

    MessageBoxCloser boxes;
    frmMain w(file);
    ShowAndWait(w);
    w.mnuGameScores->trigger();
    frmScores* s = w.ScoresWindow();
    ASSERT_NE(s, nullptr);
    for (QLabel* score : s->lblScore) {
        bool number = false;
        score->text().toInt(&number);
        EXPECT_TRUE(number) << score->text().toStdString();
    }
    if (c.error) {
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(boxes.seen[0].text.startsWith(QString::fromUtf8(c.error)))
            << boxes.seen[0].text.toStdString();
    } else {
        EXPECT_TRUE(boxes.seen.empty());
    }
    s->cmdOK_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isEnabled());

    boxes.seen.clear();
    QualifyingGame(w);
    EXPECT_TRUE(boxes.seen.size() >= 1u); // the outcome, and any error
    if (frmScores* entry = w.ScoresWindow()) {
        // Whatever the window shows as stored is in the file.
        const std::string bytes = ReadBytes(file);
        ASSERT_GE(bytes.size(), 60u);
        const auto row = std::size_t(entry->EditIndex);
        EXPECT_EQ(bytes.substr(row * 12, 12), Record("\xC0\xED\xEE\xED\xE8\xEC", 11));
        if (before.size() > 60) {
            EXPECT_EQ(bytes.substr(60), before.substr(60)); // the tail is kept
        }
        entry->cmdOK_Click();
        entry->cmdOK_Click();
        QCoreApplication::processEvents();
    } else {
        EXPECT_NE(c.error, nullptr) << "a score that qualifies opens the window";
        EXPECT_EQ(boxes.seen.back().icon, QMessageBox::Critical);
    }
    EXPECT_TRUE(w.isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScoreFileFaultTest,
    testing::Values(
        FileCase{"Missing", [](const auto&) {}, nullptr},
        FileCase{"Empty", [](const auto& f) { WriteBytes(f, ""); }, nullptr},
        FileCase{"OneByte", [](const auto& f) { WriteBytes(f, "\x07"); }, nullptr},
        FileCase{"ElevenBytes", [](const auto& f) { WriteBytes(f, Rows(1).substr(0, 11)); },
                 nullptr},
        FileCase{"OneRecord", [](const auto& f) { WriteBytes(f, Rows(1)); }, nullptr},
        FileCase{"ThirteenBytes", [](const auto& f) { WriteBytes(f, Rows(1) + "x"); }, nullptr},
        FileCase{"FiftyNineBytes", [](const auto& f) { WriteBytes(f, Rows(5).substr(0, 59)); },
                 nullptr},
        FileCase{"Exactly60", [](const auto& f) { WriteBytes(f, Rows(5)); }, nullptr},
        FileCase{"LongerThan60", [](const auto& f) { WriteBytes(f, Rows(5) + "keep this tail"); },
                 nullptr},
        FileCase{"FolderInItsPlace", [](const auto& f) { std::filesystem::create_directory(f); },
                 "Не удалось прочитать таблицу рекордов из файла hs.dat: "}),
    [](const testing::TestParamInfo<FileCase>& i) { return i.param.name; });

TEST(ScoreFileFault, WorkingFolderRemovedWhileRunning) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows keeps a program's working folder from being removed";
#endif
    const QString home = QDir::currentPath();
    TempDir dir;
    std::filesystem::create_directory(dir / "play");
    QDir::setCurrent(QString::fromStdString((dir / "play").string()));
    MessageBoxCloser boxes;
    {
        frmMain w; // "hs.dat" in the working folder
        ShowAndWait(w);
        std::filesystem::remove(dir / "play");
        w.mnuGameScores->trigger();
        ASSERT_NE(w.ScoresWindow(), nullptr);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text,
                  "Не удалось сохранить таблицу рекордов в файл hs.dat: папка не найдена");
        EXPECT_EQ(w.ScoresWindow()->lblScoreTotal->text(), "15");
        w.ScoresWindow()->cmdOK_Click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isEnabled());

        boxes.seen.clear();
        w.SetFieldWidth(3);
        w.SetFieldHeight(3);
        w.mnuGameNew_Click();
        ClickCell(w, 1, 1);
        EXPECT_EQ(w.ScoresWindow(), nullptr);
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Critical);
        EXPECT_TRUE(w.isEnabled());
    }
    QDir::setCurrent(home);
}

struct SettingCase {
    const char* name;
    const char* raw; // the line's value as an outside edit left it
    int width;
};

void PrintTo(const SettingCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileSettingsTest : public testing::TestWithParam<SettingCase> {};

TEST_P(HostileSettingsTest, StartAnEightByEightGameUnlessValid) {
    const SettingCase& c = GetParam();
    const QString path = BoardSizeSettings::OpenUserStore()->fileName();
    QDir().mkpath(QFileInfo(path).path());
    {
        std::ofstream out(path.toStdString(), std::ios::trunc);
        out << "[Options]\nFieldWidth=" << c.raw << "\nFieldHeight=" << c.raw << "\n";
    }
    TempDir dir;
    frmMain w(dir / "hs.dat");
    EXPECT_EQ(w.FieldWidth(), c.width);
    EXPECT_EQ(w.FieldHeight(), c.width);
    w.mnuGameNew_Click();
    EXPECT_EQ(w.picScr->width(), c.width * 32 + 4);
    EXPECT_EQ(w.picScr->height(), c.width * 32 + 4);
    QFile::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSettingsTest,
    testing::Values(SettingCase{"Empty", "", 8}, SettingCase{"Letters", "abc", 8},
                    SettingCase{"Plus", "+5", 8}, SettingCase{"Minus", "-5", 8},
                    SettingCase{"Spaces", "\" 5 \"", 8}, SettingCase{"Zero", "0", 8},
                    SettingCase{"Two", "2", 8}, SettingCase{"Seventeen", "17", 8},
                    SettingCase{"Huge", "99999999999999999999", 8}, SettingCase{"List", "4, 5", 8},
                    SettingCase{"Hex", "0x0A", 8},
                    // A number stored typed rather than as text is still a number.
                    SettingCase{"TypedNumber", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", 5},
                    SettingCase{"Valid", "12", 12}),
    [](const testing::TestParamInfo<SettingCase>& i) { return i.param.name; });

} // namespace
