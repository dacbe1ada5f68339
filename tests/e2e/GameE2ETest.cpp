// The real program in a real X server, driven as a player would with
// xdotool; screenshots are compared with the artwork pixel for pixel.
//
// With VT_E2E_WINDOWS_GAME naming vorlen-tisk.exe, the same tests drive the
// Windows build under Wine instead (scripts/test-windows.sh): the program
// runs through cmake/wine-run.sh in the Wine prefix the environment names,
// and its settings are in that prefix's registry.
#include "Artwork.h"
#include "Board.h"
#include "Cp1251.h"
#include "Files.h"
#include "HighScores.h"
#include "HistoryFile.h"
#include "KeptGameFile.h"
#include "KnightTour.h"
#include "MainLayout.h"
#include "Program.h"
#include "SessionBus.h"
#include "TempDir.h"
#include "XServer.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <source_location>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

class GameE2E : public testing::Test {
protected:
    static void SetUpTestSuite() { s_x = new XServer(); }
    static void TearDownTestSuite() {
        EndWine();
        delete s_x;
        s_x = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_x->Running()) << "Xvfb did not start";
        std::filesystem::create_directories(dir / "config");
        // It is the game's runtime folder too, which Qt wants private.
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
        // No game kept by an earlier test: under Wine the prefix's own
        // %LOCALAPPDATA% is shared by the tests, one at a time.
        if (UnderWine())
            std::filesystem::remove_all(DataFolder());
    }

    // Where the game keeps its game in progress: $XDG_DATA_HOME, set to a
    // folder of the test's own, or the Wine prefix's %LOCALAPPDATA%.
    std::filesystem::path DataFolder() const {
        if (!UnderWine())
            return dir / "data" / "vorlen-tisk";
        // Read from the prefix's registry file, where Wine keeps the
        // variable ("C:\\users\\<name>\\AppData\\Local"), not by starting a
        // Wine process for it.
        static const std::filesystem::path local = [] {
            const std::filesystem::path prefix =
                qEnvironmentVariable("VT_WINEPREFIX").toStdString();
            std::ifstream reg(prefix / "user.reg");
            const std::string key = "\"LOCALAPPDATA\"=\"C:\\\\";
            for (std::string line; std::getline(reg, line);) {
                if (line.rfind(key, 0) != 0)
                    continue;
                const std::string value = line.substr(key.size(), line.rfind('"') - key.size());
                std::string posix;
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (value[i] != '\\') {
                        posix += value[i];
                    } else if (i + 1 < value.size() && value[i + 1] == '\\') {
                        posix += '/';
                        ++i;
                    }
                }
                return prefix / "drive_c" / posix;
            }
            return std::filesystem::path();
        }();
        return local / "vorlen-tisk";
    }

    static std::string WindowsGame() {
        return qEnvironmentVariable("VT_E2E_WINDOWS_GAME").toStdString();
    }
    static bool UnderWine() { return !WindowsGame().empty(); }
    // A Windows command in the game's Wine prefix, on the tests' X server:
    // the first Wine program of a session starts the prefix's desktop there.
    // One that fails (a registry change not made) fails the running test at
    // the caller's line, with what Wine said.
    static std::string Wine(const std::string& args,
                            std::source_location caller = std::source_location::current()) {
        const auto errors = std::filesystem::temp_directory_path() /
                            ("vt-e2e-wine-" + std::to_string(getpid()) + ".err");
        int code = 0;
        const auto started = std::chrono::steady_clock::now();
        const std::string out = Shell("DISPLAY=" + s_x->Display() + " " VT_WINE_RUN " " + args +
                                          " 2>'" + errors.string() + "'",
                                      &code);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::string said;
        try {
            said = ReadBytes(errors);
        } catch (...) {
        }
        std::filesystem::remove(errors);
        if (code != 0)
            ADD_FAILURE_AT(caller.file_name(), int(caller.line()))
                << "wine " << args << " ended with " << code << " after " << seconds
                << " s; it said:\n"
                << said;
        return out;
    }
    // Waits until every program of the Wine prefix has ended, so that the
    // next test, or the end of the X server, finds none left.
    static void EndWine() {
        if (UnderWine())
            Shell("WINEPREFIX=\"$VT_WINEPREFIX\" wineserver -k; WINEPREFIX=\"$VT_WINEPREFIX\" "
                  "wineserver -w");
    }

    void WriteSettings(int w, int h) {
        if (UnderWine()) {
            SetRegistrySize(std::to_string(w), std::to_string(h));
            return;
        }
        std::ofstream(dir / "config" / "Qvr.conf")
            << "[Options]\nFieldWidth=" << w << "\nFieldHeight=" << h << "\n";
    }
    static void SetRegistrySize(const std::string& w, const std::string& h,
                                std::source_location caller = std::source_location::current()) {
        Wine("reg add 'HKCU\\Software\\Qvr\\Options' /v FieldWidth /t REG_SZ /d '" + w + "' /f",
             caller);
        Wine("reg add 'HKCU\\Software\\Qvr\\Options' /v FieldHeight /t REG_SZ /d '" + h + "' /f",
             caller);
    }
    // What the game stored: Qvr.conf here, the registry key under Wine.
    std::string StoredSettings() const {
        if (UnderWine())
            return Wine("reg query 'HKCU\\Software\\Qvr\\Options'");
        try {
            return ReadBytes(dir / "config" / "Qvr.conf");
        } catch (...) {
            return {};
        }
    }
    // One stored value as text; under Wine only a REG_SZ value counts.
    std::string StoredValue(const std::string& key) const {
        std::istringstream in(StoredSettings());
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::istringstream words(line);
            std::string name, type, value;
            if (UnderWine()) {
                if (words >> name >> type >> value && name == key && type == "REG_SZ")
                    return value;
            } else if (line.rfind(key + "=", 0) == 0) {
                return line.substr(key.size() + 1);
            }
        }
        return {};
    }

    void Start(double scale = 1) {
        game = StartCopy(scale);
        const auto started = std::chrono::steady_clock::now();
        main = WaitWindow("Ворлен Тиск", true, game.get());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (main.empty() && !game->Running())
            FAIL() << "the game ended with " << game->Wait(0) << " after " << seconds
                   << " s, before its window showed; its output:\n"
                   << Log();
        ASSERT_FALSE(main.empty()) << Log();
    }

    // One more running copy of the game, in the same folders.
    std::unique_ptr<Program> StartCopy(double scale = 1, const char* log = "game.log") {
        m_scale = scale;
        std::ostringstream sf;
        sf << scale;
        const std::vector<std::string> command =
            UnderWine() ? std::vector<std::string>{VT_WINE_RUN, WindowsGame()}
                        : std::vector<std::string>{VT_GAME};
        return std::make_unique<Program>(
            command, dir.Path(),
            std::map<std::string, std::string>{{"DISPLAY", s_x->Display()},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               // In the C locale Qt writes the old
                                               // WM_NAME as raw UTF-8 marked Latin-1,
                                               // and xdotool matches names there. A
                                               // desktop session has a UTF-8 locale.
                                               {"LC_ALL", "C.UTF-8"},
                                               {"QT_SCALE_FACTOR", sf.str()},
                                               {"XDG_CONFIG_HOME", (dir / "config").string()},
                                               {"XDG_DATA_HOME", (dir / "data").string()},
                                               {"XDG_RUNTIME_DIR", dir.Path().string()}},
            dir / log);
    }

    void TearDown() override {
        if (game && game->Running()) {
            Focus(main);
            Xdo("key ctrl+x");
            EXPECT_EQ(game->Wait(20), 0) << Log();
        }
        EndWine();
        const std::string log = Log();
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    }

    std::string Log() const {
        try {
            return ReadBytes(dir / "game.log");
        } catch (...) {
            return {};
        }
    }

    std::string Xdo(const std::string& args, int* code = nullptr) {
        return Shell("DISPLAY=" + s_x->Display() + " xdotool " + args + " 2>/dev/null", code);
    }

    // The newest window whose title contains name, waited for up to 20 s,
    // or until program, if given, has ended.
    std::string WaitWindow(const std::string& name, bool visibleOnly = true,
                           Program* program = nullptr) {
        for (int i = 0; i < 400; ++i) {
            if (program && !program->Running())
                return {};
            std::istringstream ids(Xdo(std::string("search ") +
                                       (visibleOnly ? "--onlyvisible " : "") + "--name '" + name +
                                       "'"));
            std::string id, last;
            while (ids >> id)
                last = id;
            if (!last.empty())
                return last;
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    bool WindowGone(const std::string& id) {
        for (int i = 0; i < 200; ++i) {
            int code = 0;
            const std::string state =
                Shell("DISPLAY=" + s_x->Display() + " xwininfo -id " + id + " 2>/dev/null", &code);
            if (code != 0 || state.find("IsViewable") == std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Where window id stands once it has moved by (dx, dy) from `from`, or
    // where it stands when it never gets there.
    Geometry WaitMovedBy(const std::string& id, Geometry from, int dx, int dy) {
        Geometry now;
        for (int i = 0; i < 100; ++i) {
            now = GeometryOf(id);
            if (now.x - from.x == dx && now.y - from.y == dy)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return now;
    }

    Geometry GeometryOf(const std::string& id) {
        Geometry g;
        std::istringstream in(Xdo("getwindowgeometry --shell " + id));
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string k = line.substr(0, eq);
            const int v = std::atoi(line.c_str() + eq + 1);
            if (k == "X")
                g.x = v;
            else if (k == "Y")
                g.y = v;
            else if (k == "WIDTH")
                g.w = v;
            else if (k == "HEIGHT")
                g.h = v;
        }
        return g;
    }

    // Gives window id the keyboard, and waits until the X server says it has
    // it: from then on the server sends it every key, after the focus
    // change, in order. A window that never gets it fails the test at the
    // caller's line (false).
    bool Focus(const std::string& id,
               std::source_location caller = std::source_location::current()) {
        Xdo("windowfocus " + id);
        std::string focused;
        for (int i = 0; i < 500; ++i) {
            focused = Xdo("getwindowfocus");
            while (!focused.empty() && std::isspace(static_cast<unsigned char>(focused.back())))
                focused.pop_back();
            if (focused == id)
                return true;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE_AT(caller.file_name(), int(caller.line()))
            << "window " << id << " did not take the keyboard in 10 s; window " << focused
            << " has it";
        return false;
    }

    QImage Screenshot() {
        const std::string file = (dir / "shot.png").string();
        int code = 0;
        Shell("DISPLAY=" + s_x->Display() + " " VT_SCREENSHOT " " + file + " 2>/dev/null", &code);
        QImage img(QString::fromStdString(file));
        return img.convertToFormat(QImage::Format_RGB32);
    }

    // Where, in screen pixels, the board's drawing area starts for a w x h
    // board: the menu bar is what the window holds above the client area.
    QPoint BoardOrigin(int w, int h) {
        const Geometry g = GeometryOf(main);
        using namespace MainLayout;
        const Client c = For(w, h);
        const int menu = int(std::lround(g.h / m_scale)) - c.height / TwipsPerPixel;
        const int left = c.surfaceLeft / TwipsPerPixel + BoardGeometry::BorderPixels;
        const int top = menu + SurfaceTop / TwipsPerPixel + BoardGeometry::BorderPixels;
        return QPoint(g.x, g.y) +
               QPoint(int(std::lround(left * m_scale)), int(std::lround(top * m_scale)));
    }

    // A left click on a cell's centre, and no more: for a click whose effect
    // the test waits for itself.
    void PressCell(QPoint origin, int x, int y) {
        const QPoint at = origin + QPoint(int(BoardGeometry::CellCentre(x) * m_scale),
                                          int(BoardGeometry::CellCentre(y) * m_scale));
        Xdo("mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
            " click 1");
    }

    // Places the knight with a click: waits until the cell shows it. A click
    // the game does not take fails the test at the caller's line (false).
    bool ClickCell(QPoint origin, int x, int y,
                   std::source_location caller = std::source_location::current()) {
        PressCell(origin, x, y);
        if (Eventually([&](const QImage& s) {
                return CellShows(s, origin, x, y, 4 + Board::Parity(x, y));
            }))
            return true;
        ADD_FAILURE_AT(caller.file_name(), int(caller.line()))
            << "no knight on (" << x << ", " << y << ") 10 s after a click there";
        return false;
    }

    bool CellShows(const QImage& shot, QPoint origin, int x, int y, int picture) {
        const QImage art =
            Artwork::Cell(PictureNumbered(picture), m_scale).convertToFormat(QImage::Format_RGB32);
        const QPoint at = origin + QPoint(int(BoardGeometry::CellPixels * x * m_scale),
                                          int(BoardGeometry::CellPixels * y * m_scale));
        return shot.copy(QRect(at, art.size())) == art;
    }

    // Ctrl+N to the main window, then where its w x h board starts once the
    // board shows the plain picture at `cell`: read on each try, since the
    // window may still be taking its new size and place. Empty when no
    // such board shows.
    std::optional<QPoint> NewBoard(int w, int h, QPoint cell) {
        Focus(main);
        Xdo("key ctrl+n");
        QPoint origin;
        if (!Eventually([&](const QImage& s) {
                origin = BoardOrigin(w, h);
                return CellShows(s, origin, cell.x(), cell.y(), 0);
            }))
            return std::nullopt;
        return origin;
    }

    // Closes the end-of-game box with Enter: the scores window that opens
    // then, or empty if either is missing.
    std::string CloseEndBoxForScores() {
        const std::string box = WaitWindow("Vorlen Tisk");
        if (box.empty())
            return {};
        Focus(box);
        Xdo("key Return");
        if (!WindowGone(box))
            return {};
        return WaitWindow("Чемпионы");
    }

    // The 60 bytes of the default table with a new best row above it.
    static std::string DefaultTableBelow(const char* name, int score) {
        HighScores::Table table = HighScores::DefaultTable();
        for (int i = 4; i > 0; --i)
            table[std::size_t(i)] = table[std::size_t(i - 1)];
        table[0] = {name, std::int16_t(score)};
        const auto b = HighScores::Encode(table);
        return std::string(reinterpret_cast<const char*>(b.data()), b.size());
    }

    // Polls screenshots until the check holds, for up to 10 s.
    bool Eventually(const std::function<bool(const QImage&)>& check) {
        for (int i = 0; i < 100; ++i) {
            if (check(Screenshot()))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // The bytes of a file once they are the expected ones, or what it holds
    // after 10 s of polling ("" for no file): a write the program makes
    // after a key may land a little later.
    static std::string EventuallyHolds(const std::filesystem::path& file,
                                       const std::string& expected) {
        std::string bytes;
        for (int i = 0; i < 200; ++i) {
            try {
                bytes = ReadBytes(file);
            } catch (...) {
                bytes.clear();
            }
            if (bytes == expected)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return bytes;
    }

    // The games in the player's history, in the data folder (which under
    // Wine the tests of one prefix share, so a test counts what it added).
    std::vector<GameRecord> History() const {
        HistoryFile::Contents c;
        EXPECT_TRUE(HistoryFile(DataFolder() / "history.txt").Load(&c).Ok());
        EXPECT_EQ(c.skipped, 0u);
        return c.records;
    }
    // The history once it holds `count` games, or as it is after 10 s.
    std::vector<GameRecord> HistoryOf(std::size_t count) const {
        std::vector<GameRecord> h;
        for (int i = 0; i < 200; ++i) {
            h = History();
            if (h.size() >= count)
                break;
            std::this_thread::sleep_for(50ms);
        }
        return h;
    }

    static XServer* s_x;
    TempDir dir;
    std::unique_ptr<Program> game;
    std::string main;
    double m_scale = 1;
};

XServer* GameE2E::s_x = nullptr;

class ScaledGameE2E : public GameE2E, public testing::WithParamInterface<double> {};

TEST_P(ScaledGameE2E, PlacesTheKnightAndShowsHintsAndVisitedCells) {
    if (UnderWine() && GetParam() != 1.0)
        GTEST_SKIP() << "Wine hands no QT_SCALE_FACTOR to a Windows program";
    WriteSettings(8, 8);
    Start(GetParam());
    const std::optional<QPoint> shown = NewBoard(8, 8, {0, 0});
    ASSERT_TRUE(shown) << "no plain board after Ctrl+N";
    QPoint origin = *shown;
    ClickCell(origin, 3, 3);
    ClickCell(origin, 4, 5);

    Board expected;
    expected.SetUp(8, 8);
    expected.MarkVisited(3, 3);
    expected.MarkVisited(4, 5);
    expected.CurX = 4;
    expected.CurY = 5;
    expected.BuildMoves();
    ASSERT_TRUE(Eventually([&](const QImage& s) { return CellShows(s, origin, 4, 5, 5); }))
        << "no piece on (4, 5)";
    const QImage shot = Screenshot();
    EXPECT_TRUE(CellShows(shot, origin, 3, 3, 2)) << "visited";
    for (const Cell& c : expected)
        EXPECT_TRUE(CellShows(shot, origin, c.x, c.y, 6 + Board::Parity(c.x, c.y)))
            << "hint " << c.x << "," << c.y;
    EXPECT_TRUE(CellShows(shot, origin, 0, 0, 0));
    EXPECT_TRUE(CellShows(shot, origin, 7, 0, 1));
    // A right click on a jump changes nothing. The program takes its input
    // in order, so once the arrow key sent after the click has shown the
    // keyboard frame, the click has been handled too.
    const QPoint r = origin + QPoint(int(BoardGeometry::CellCentre(5) * m_scale),
                                     int(BoardGeometry::CellCentre(3) * m_scale));
    Xdo("mousemove --sync " + std::to_string(r.x()) + " " + std::to_string(r.y()) + " click 3");
    Xdo("key Right");
    ASSERT_TRUE(Eventually([&](const QImage& s) { return !CellShows(s, origin, 4, 5, 5); }))
        << "no keyboard frame on the knight after an arrow key";
    const QImage after = Screenshot();
    EXPECT_TRUE(CellShows(after, origin, 5, 3, 6)) << "the jump is still a hint";
    EXPECT_FALSE(CellShows(after, origin, 4, 5, 3)) << "the knight has not moved on";
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledGameE2E, testing::Values(1.0, 2.0),
                         [](const testing::TestParamInfo<double>& i) {
                             return i.param == 1.0 ? std::string("At100") : std::string("At200");
                         });

TEST_F(GameE2E, QualifyingGameStoresTheTypedName) {
    WriteSettings(3, 3);
    Start();
    const std::optional<QPoint> shown = NewBoard(3, 3, {1, 1});
    ASSERT_TRUE(shown);
    QPoint origin = *shown;
    PressCell(origin, 1, 1); // the end at once: its box may cover the knight

    const std::string scores = CloseEndBoxForScores();
    ASSERT_FALSE(scores.empty()) << "no end box, or no scores window after it";
    // "Аноним" is stored at once, before any name is typed.
    EXPECT_EQ(ReadBytes(dir / "hs.dat"), DefaultTableBelow("Аноним", 11));

    Focus(scores);
    Xdo("type --delay 30 'Vasya K'");
    Xdo("key Return");
    const std::string typed = DefaultTableBelow("Vasya K", 11);
    EXPECT_EQ(EventuallyHolds(dir / "hs.dat", typed), typed);
    Xdo("key Return");
    EXPECT_TRUE(WindowGone(scores));
}

// A game stuck at its end and one left by Ctrl+N land in the history, each
// once, with their fields; a score too low for the table changes nothing
// there.
TEST_F(GameE2E, GamesEndedAndLeftLandInTheHistory) {
    HighScores::Table high = HighScores::DefaultTable();
    for (auto& row : high)
        row.Score = 30000;
    const auto bytes = HighScores::Encode(high);
    WriteBytes(dir / "hs.dat",
               std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    WriteSettings(3, 3);
    Start();
    const std::size_t before = History().size();
    const std::optional<QPoint> shown = NewBoard(3, 3, {1, 1});
    ASSERT_TRUE(shown);
    QPoint origin = *shown;
    // The centre of 3 x 3 has no move: stuck at once. The end box may stand
    // over the cell before a screenshot shows the knight, so the box is
    // what tells that the click was taken.
    PressCell(origin, 1, 1);
    const std::string box = WaitWindow("Vorlen Tisk");
    ASSERT_FALSE(box.empty()) << "no end box";
    Focus(box);
    Xdo("key Return");
    ASSERT_TRUE(WindowGone(box));

    Focus(main);
    Xdo("key ctrl+n");
    ASSERT_TRUE(Eventually([&](const QImage& s) { return CellShows(s, origin, 1, 1, 0); }));
    ClickCell(origin, 0, 0);
    ASSERT_TRUE(Eventually([&](const QImage& s) { return CellShows(s, origin, 0, 0, 4); }));
    Xdo("key ctrl+n");
    const auto h = HistoryOf(before + 2);
    ASSERT_EQ(h.size(), before + 2) << Log();
    EXPECT_EQ(h[before].outcome, GameRecord::Outcome::Stuck);
    EXPECT_EQ(h[before].Steps(), 1);
    EXPECT_EQ(h[before].game.Placements(), (std::vector<Cell>{{1, 1}}));
    EXPECT_EQ(h[before].Score(), 11);
    EXPECT_EQ(h[before + 1].outcome, GameRecord::Outcome::Left);
    EXPECT_EQ(h[before + 1].Steps(), 1);
    EXPECT_EQ(h[before + 1].game.Placements(), (std::vector<Cell>{{0, 0}}));
    EXPECT_EQ(h[before + 1].Score(), std::nullopt);
}

// Real X11 keys: Delete arrives with the text U+007F, which the width box's
// digit filter once swallowed, so the opening "8" could not be erased.
TEST_F(GameE2E, OptionsDialogTakesRealKeys) {
    WriteSettings(8, 8);
    Start();
    Focus(main);
    Xdo("key ctrl+o");
    const std::string options = WaitWindow("На стройку");
    ASSERT_FALSE(options.empty()) << Log();
    Focus(options);
    // Backspace and a letter are dropped; Home and Delete erase the "8".
    Xdo("key --delay 50 BackSpace a Home Delete 1 2 Tab 5 Return");
    ASSERT_TRUE(WindowGone(options)) << "the dialog stayed open: an error box?";
    EXPECT_EQ(StoredValue("FieldWidth"), "12") << StoredSettings();
    EXPECT_EQ(StoredValue("FieldHeight"), "5") << StoredSettings();
    if (UnderWine()) { // the documented key, not Qt's OrganizationDefaults
        EXPECT_EQ(Wine("reg query 'HKCU\\Software\\Qvr'").find("OrganizationDefaults"),
                  std::string::npos);
    }
    // Where the board is once the window has settled: read on each try.
    QPoint origin;
    EXPECT_TRUE(Eventually([&](const QImage& s) {
        origin = BoardOrigin(12, 5);
        return CellShows(s, origin, 0, 0, 0) && CellShows(s, origin, 11, 4, 1);
    })) << "no 12 x 5 board";

    // Enter on a focused "Отмена" cancels.
    Focus(main);
    Xdo("key ctrl+o");
    const std::string again = WaitWindow("На стройку");
    ASSERT_FALSE(again.empty());
    Focus(again);
    Xdo("key --delay 50 ctrl+a 4 shift+Tab Return");
    ASSERT_TRUE(WindowGone(again));
    EXPECT_EQ(StoredValue("FieldWidth"), "12") << StoredSettings();
}

// A size put in the store by hand that would break the board is read as 8.
TEST_F(GameE2E, HostileStoredSizeReadsAsEight) {
    if (UnderWine())
        SetRegistrySize("-5", "99999999999");
    else
        std::ofstream(dir / "config" / "Qvr.conf")
            << "[Options]\nFieldWidth=-5\nFieldHeight=99999999999\n";
    Start();
    Focus(main);
    Xdo("key ctrl+n");
    // Where the board is once the window has settled: read on each try.
    QPoint origin;
    EXPECT_TRUE(Eventually([&](const QImage& s) {
        origin = BoardOrigin(8, 8);
        return CellShows(s, origin, 0, 0, 0) && CellShows(s, origin, 7, 7, 0);
    })) << "no 8 x 8 board";
}

// A whole game with the keys alone: the same end, and the same bytes in
// hs.dat, as with the mouse.
TEST_F(GameE2E, GamePlayedWithKeysOnly) {
    WriteSettings(3, 3);
    Start();
    ASSERT_TRUE(NewBoard(3, 3, {1, 1}));
    // Stuck on (2, 1) after eight placements: 89 % of the board.
    QPoint cursor(1, 1); // the centre; the first key only shows it
    std::string keys = "Up";
    for (QPoint to : {QPoint(0, 0), QPoint(1, 2), QPoint(2, 0), QPoint(0, 1), QPoint(2, 2),
                      QPoint(1, 0), QPoint(0, 2), QPoint(2, 1)}) {
        for (; cursor.x() < to.x(); cursor.rx()++)
            keys += " Right";
        for (; cursor.x() > to.x(); cursor.rx()--)
            keys += " Left";
        for (; cursor.y() < to.y(); cursor.ry()++)
            keys += " Down";
        for (; cursor.y() > to.y(); cursor.ry()--)
            keys += " Up";
        keys += cursor.x() == 2 ? " Return" : " space";
    }
    Xdo("key --delay 40 " + keys);

    const std::string scores = CloseEndBoxForScores();
    ASSERT_FALSE(scores.empty()) << "no end box, or no scores window after it";
    Focus(scores);
    Xdo("type --delay 30 'Klava'");
    Xdo("key Return");
    const std::string typed = DefaultTableBelow("Klava", 89);
    EXPECT_EQ(EventuallyHolds(dir / "hs.dat", typed), typed);
    Xdo("key Return");
    EXPECT_TRUE(WindowGone(scores));
}

TEST_F(GameE2E, AboutWindowIsAShapedMovableTrapezoid) {
    Start();
    Focus(main);
    Xdo("key F1");
    const std::string about = WaitWindow("О программе");
    ASSERT_FALSE(about.empty()) << Log();
    const std::string shape =
        Shell("DISPLAY=" + s_x->Display() + " xwininfo -shape -id " + about + " 2>/dev/null");
    EXPECT_NE(shape.find("shape extents:  393x235+0+0"), std::string::npos) << shape;
    const Geometry g = GeometryOf(about);
    EXPECT_EQ(g.w, 394);
    EXPECT_EQ(g.h, 235);

    // The pointer over the body is over the About window; over a cut-away
    // corner it is over whatever lies behind.
    const auto windowAt = [&](int x, int y) {
        Xdo("mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
        const std::string loc = Xdo("getmouselocation --shell");
        const auto p = loc.find("WINDOW=");
        return p == std::string::npos ? std::string()
                                      : loc.substr(p + 7, loc.find('\n', p) - p - 7);
    };
    EXPECT_EQ(windowAt(g.x + 197, g.y + 120), about);
    EXPECT_NE(windowAt(g.x + 5, g.y + 200), about);
    EXPECT_NE(windowAt(g.x + 388, g.y + 200), about);

    // A drag on the painted title bar moves it by exactly the pointer's
    // way, even when the steps come faster than the press is handled (the
    // grab was once taken from where the pointer was by then).
    std::string drag = "mousemove --sync " + std::to_string(g.x + 200) + " " +
                       std::to_string(g.y + 20) + " mousedown 1";
    for (int k = 1; k <= 5; ++k)
        drag += " mousemove " + std::to_string(g.x + 200 + 8 * k) + " " +
                std::to_string(g.y + 20 + 6 * k);
    Xdo(drag + " mouseup 1");
    const Geometry moved = WaitMovedBy(about, g, 40, 30);
    EXPECT_EQ(moved.x - g.x, 40);
    EXPECT_EQ(moved.y - g.y, 30);

    // A release on the painted close mark closes it.
    Xdo("mousemove --sync " + std::to_string(moved.x + 370) + " " + std::to_string(moved.y + 20) +
        " click 1");
    EXPECT_TRUE(WindowGone(about));
}

// The painted close mark's red pixels, found in a screenshot, close the
// window on a click with no motion: its four corners and the left end of
// every third row, along the slanted edge where the close band ends and a
// press starts a drag. Under Wine, with no virtual desktop, a mark pixel on
// that edge once started the drag, whose move loop took the release. At
// 100 % and 125 % (Wine's system DPI 96 and 120, Qt's scale elsewhere).
class AboutMarkE2E : public GameE2E, public testing::WithParamInterface<int> {
protected:
    static void SetDpi(int dpi) {
        Wine("reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " +
             std::to_string(dpi) + " /f");
        EndWine(); // read when the prefix's programs start again
    }
    void TearDown() override {
        GameE2E::TearDown();
        if (UnderWine() && GetParam() != 96)
            SetDpi(96);
    }
};

TEST_P(AboutMarkE2E, ClosesOnTheEdgesOfItsPaintedCloseMark) {
    const double f = GetParam() / 96.0;
    if (UnderWine() && GetParam() != 96)
        SetDpi(GetParam());
    Start(f);
    // The mark's red, not the title bar's blue or the x's white.
    const auto red = [](QRgb c) {
        return qRed(c) > 120 && qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 40;
    };
    std::vector<QPoint> mark; // the window's red pixels in its title bar
    const auto find = [&](const QImage& shot, const Geometry& g) {
        mark.clear();
        for (int y = 0; y < int(40 * f); ++y)
            for (int x = int(300 * f); x < g.w; ++x)
                if (red(shot.pixel(g.x + x, g.y + y)))
                    mark.emplace_back(x, y);
        return !mark.empty();
    };
    std::vector<QPoint> targets;
    for (std::size_t k = 0;; ++k) {
        Focus(main);
        Xdo("key F1");
        const std::string about = WaitWindow("О программе");
        ASSERT_FALSE(about.empty()) << Log();
        const Geometry g = GeometryOf(about);
        ASSERT_TRUE(Eventually([&](const QImage& shot) { return find(shot, g); }))
            << "no close mark on the screen";
        if (targets.empty()) {
            const auto pick = [&](auto better) {
                return *std::min_element(mark.begin(), mark.end(), better);
            };
            targets.push_back(pick([](QPoint a, QPoint b) {
                return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); // upper left
            }));
            targets.push_back(pick([](QPoint a, QPoint b) {
                return a.y() != b.y() ? a.y() < b.y() : a.x() > b.x(); // upper right
            }));
            targets.push_back(pick([](QPoint a, QPoint b) {
                return a.y() != b.y() ? a.y() > b.y() : a.x() < b.x(); // lower left
            }));
            targets.push_back(pick([](QPoint a, QPoint b) {
                return a.y() != b.y() ? a.y() > b.y() : a.x() > b.x(); // lower right
            }));
            for (int y = targets[0].y() + 1; y < targets[2].y(); y += 3) {
                int left = -1;
                for (const QPoint& p : mark)
                    if (p.y() == y && (left < 0 || p.x() < left))
                        left = p.x();
                if (left >= 0)
                    targets.emplace_back(left, y);
            }
        }
        const QPoint at = targets[k];
        Xdo("mousemove --sync " + std::to_string(g.x + at.x()) + " " +
            std::to_string(g.y + at.y()) + " click 1");
        const bool gone = WindowGone(about);
        EXPECT_TRUE(gone) << "mark pixel " << at.x() << "," << at.y() << " of the window";
        if (!gone)
            Xdo("mousemove --sync " + std::to_string(g.x + int(200 * f)) + " " +
                std::to_string(g.y + int(225 * f)) + " key Escape");
        if (!gone || k + 1 == targets.size())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, AboutMarkE2E, testing::Values(96, 120),
                         [](const testing::TestParamInfo<int>& i) {
                             return "At" + std::to_string(i.param * 100 / 96);
                         });

// The close band's top-left corner, (367, 15): X + Y\2 = 5617 and Y = 225
// lie inside it. Under Wine a click there once left the window open after
// a drag, as the system's move loop had taken the drag's release from the
// program.
TEST_F(GameE2E, AboutWindowClosesOnTheCornerOfItsCloseBandAfterADrag) {
    Start();
    Focus(main);
    Xdo("key F1");
    const std::string about = WaitWindow("О программе");
    ASSERT_FALSE(about.empty()) << Log();
    const Geometry g = GeometryOf(about);
    Xdo("mousemove --sync " + std::to_string(g.x + 100) + " " + std::to_string(g.y + 20) +
        " mousedown 1 mousemove " + std::to_string(g.x + 110) + " " + std::to_string(g.y + 30) +
        " mouseup 1");
    const Geometry moved = WaitMovedBy(about, g, 10, 10);
    ASSERT_EQ(moved.x - g.x, 10);
    ASSERT_EQ(moved.y - g.y, 10);
    Xdo("mousemove --sync " + std::to_string(moved.x + 367) + " " + std::to_string(moved.y + 15) +
        " click 1");
    EXPECT_TRUE(WindowGone(about));
}

// Windows' display scaling: Wine takes the system DPI from the registry
// (LogPixels, 96 = 100 %), and Qt's windows platform scales from it as on
// Windows. The main window, its cells and the About window with its shape
// and zones all scale by the factor.
class WindowsScalingE2E : public GameE2E, public testing::WithParamInterface<int> {
protected:
    static void SetDpi(int dpi) {
        Wine("reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d " +
             std::to_string(dpi) + " /f");
        EndWine(); // read when the prefix's programs start again
    }
    void TearDown() override {
        GameE2E::TearDown();
        if (UnderWine())
            SetDpi(96);
    }
};

TEST_P(WindowsScalingE2E, ScalesTheWindowsAndKeepsCellsCrisp) {
    if (!UnderWine())
        GTEST_SKIP() << "the system DPI of Windows, under Wine";
    const int dpi = GetParam();
    const double f = dpi / 96.0;
    SetDpi(dpi);
    WriteSettings(3, 3);
    Start(f);
    const std::optional<QPoint> shown = NewBoard(3, 3, {0, 0});
    ASSERT_TRUE(shown) << "no crisp plain board after Ctrl+N";
    QPoint origin = *shown;
    EXPECT_EQ(GeometryOf(main).w, int(std::lround(256 * f))); // 3 x 3: 3840 twips wide
    ClickCell(origin, 0, 0);
    ASSERT_TRUE(Eventually([&](const QImage& s) { return CellShows(s, origin, 0, 0, 4); }))
        << "no piece on (0, 0)";
    const QImage shot = Screenshot();
    EXPECT_TRUE(CellShows(shot, origin, 1, 2, 7)) << "hint";
    EXPECT_TRUE(CellShows(shot, origin, 2, 1, 7)) << "hint";
    EXPECT_TRUE(CellShows(shot, origin, 1, 1, 0)) << "plain";
    EXPECT_TRUE(CellShows(shot, origin, 2, 2, 0)) << "plain";

    Xdo("key F1");
    const std::string about = WaitWindow("О программе");
    ASSERT_FALSE(about.empty()) << Log();
    const Geometry g = GeometryOf(about);
    EXPECT_NEAR(g.w, 394 * f, 1);
    EXPECT_NEAR(g.h, 235 * f, 1);
    const std::string shape =
        Shell("DISPLAY=" + s_x->Display() + " xwininfo -shape -id " + about + " 2>/dev/null");
    int sw = 0, sh = 0;
    const auto at = shape.find("shape extents:");
    ASSERT_NE(at, std::string::npos) << shape;
    ASSERT_EQ(std::sscanf(shape.c_str() + at, "shape extents: %dx%d", &sw, &sh), 2) << shape;
    EXPECT_NEAR(sw, 393 * f, 1);
    EXPECT_NEAR(sh, 235 * f, 1);
    // The close band's top-left corner, (367, 15) in the window's own
    // pixels, closes it at any scale.
    Xdo("mousemove --sync " + std::to_string(g.x + int((367 + 0.5) * f)) + " " +
        std::to_string(g.y + int((15 + 0.5) * f)) + " click 1");
    EXPECT_TRUE(WindowGone(about));
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowsScalingE2E, testing::Values(144, 192),
                         [](const testing::TestParamInfo<int>& i) {
                             return "At" + std::to_string(i.param * 100 / 96);
                         });

// Reads the end box's text as a player's helpers would: a screen reader's
// AT-SPI on Linux; under Wine, Ctrl+C in the box, which copies a Windows
// message box's text, read back from the X clipboard that Wine shares.
class UndoE2E : public GameE2E {
protected:
    // The text of the box titled "Vorlen Tisk", lines joined by "\n", or
    // empty after 10 s.
    std::string EndBoxText(const std::string& box) {
        // Each look is a new client on the accessibility bus; what the last
        // one said on failing goes into the report (it showed the bus's
        // socket taken away by another test's session, since mended).
        const auto until = std::chrono::steady_clock::now() + 30s;
        int code = 0;
        const auto said = std::filesystem::temp_directory_path() /
                          ("vt-e2e-look-" + std::to_string(getpid()) + ".err");
        while (std::chrono::steady_clock::now() < until) {
            std::string text;
            if (UnderWine()) {
                Focus(box);
                Xdo("key ctrl+c");
                text = CopiedBoxText(Shell("DISPLAY=" + s_x->Display() +
                                           " timeout 5 xclip -selection clipboard -o 2>/dev/null"));
                // Until Wine offers the copy as UTF8_STRING, xclip falls back
                // to STRING, Latin-1, where every Cyrillic letter is a '?':
                // not the box's text yet.
                if (text.find('?') != std::string::npos &&
                    std::none_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
                    text.clear();
            } else {
                text = Shell("timeout 15 /usr/bin/python3 -c '"
                             "import pyatspi, sys\n"
                             "for app in pyatspi.Registry.getDesktop(0):\n"
                             "    for w in app:\n"
                             "        if w.name == \"Vorlen Tisk\":\n"
                             "            print(\"\\n\".join(c.name for c in w"
                             " if c.getRoleName() == \"label\" and c.name))\n"
                             "' 2>'" +
                                 said.string() + "'",
                             &code);
            }
            std::erase(text, '\r');
            while (!text.empty() && text.back() == '\n')
                text.pop_back();
            if (!text.empty()) {
                std::filesystem::remove(said);
                return text;
            }
            std::this_thread::sleep_for(100ms);
        }
        std::string why;
        try {
            why = ReadBytes(said);
        } catch (...) {
        }
        std::filesystem::remove(said);
        ADD_FAILURE() << "the box's text was never read; the last look ended with " << code
                      << (why.empty() ? "" : ", saying:\n" + why.substr(0, 2000));
        return {};
    }

    // What a Windows message box copies is its title, its text and its
    // buttons, each after a line of dashes: the text.
    static std::string CopiedBoxText(std::string copied) {
        std::erase(copied, '\r');
        const std::string rule = "---------------------------\n";
        std::size_t at = 0;
        for (int i = 0; i < 2 && at != std::string::npos; ++i) {
            at = copied.find(rule, at);
            if (at != std::string::npos)
                at += rule.size();
        }
        const std::size_t end = at == std::string::npos ? at : copied.find("\n" + rule, at);
        return end == std::string::npos ? std::string() : copied.substr(at, end - at);
    }

    // Whether a cell shows the picture inside the keyboard frame's edge
    // (the frame stands on the knight).
    bool InsideShows(const QImage& shot, QPoint origin, int x, int y, int picture) {
        const QImage art =
            Artwork::Cell(PictureNumbered(picture), m_scale).convertToFormat(QImage::Format_RGB32);
        const int edge = int(std::lround(FrameEdge * m_scale));
        const QRect inside = art.rect().adjusted(edge, edge, -edge, -edge);
        const QPoint at = origin + QPoint(int(BoardGeometry::CellPixels * x * m_scale),
                                          int(BoardGeometry::CellPixels * y * m_scale));
        return shot.copy(inside.translated(at)) == art.copy(inside);
    }
    static constexpr int FrameEdge = 4; // pixels: black, yellow, yellow, black

    // Arrow keys from the cursor to a cell, then Space.
    static std::string KeysTo(QPoint& cursor, QPoint to) {
        std::string keys;
        for (; cursor.x() < to.x(); cursor.rx()++)
            keys += " Right";
        for (; cursor.x() > to.x(); cursor.rx()--)
            keys += " Left";
        for (; cursor.y() < to.y(); cursor.ry()++)
            keys += " Down";
        for (; cursor.y() > to.y(); cursor.ry()--)
            keys += " Up";
        return keys + " space";
    }
};

// A 5 x 5 tour by keys with one move taken back and put back: the board
// follows both ways, the end box says the game was helped, and the score
// file, which the tour's score would enter, keeps every byte.
TEST_F(UndoE2E, TourWithAnUndoAndARedoLeavesTheScoresAlone) {
    SessionBus bus; // before the game starts, so that it finds the bus
    if (!UnderWine()) {
        ASSERT_TRUE(bus.Running());
    }
    const std::size_t before = History().size();
    const std::vector<Cell> tour = FindKnightTour(5, 5).value();
    const std::string table = DefaultTableBelow("Klava", 89);
    WriteBytes(dir / "hs.dat", table);
    WriteSettings(5, 5);
    Start();
    const std::optional<QPoint> shown = NewBoard(5, 5, {2, 2});
    ASSERT_TRUE(shown);
    QPoint origin = *shown;
    const auto piece = [&](std::size_t i) { return 4 + Board::Parity(tour[i].x, tour[i].y); };

    QPoint cursor(2, 2); // the centre; the first key only shows it
    std::string keys = "Up";
    for (std::size_t i = 0; i <= 4; ++i)
        keys += KeysTo(cursor, QPoint(tour[i].x, tour[i].y));
    Xdo("key --delay 40 " + keys);
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return InsideShows(s, origin, tour[4].x, tour[4].y, piece(4));
    })) << "no knight on the fifth cell";

    Xdo("key ctrl+z");
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return InsideShows(s, origin, tour[3].x, tour[3].y, piece(3)) &&
               CellShows(s, origin, tour[4].x, tour[4].y, 6 + Board::Parity(tour[4].x, tour[4].y));
    })) << "the fifth placement was not taken back";
    Xdo("key ctrl+y");
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return InsideShows(s, origin, tour[4].x, tour[4].y, piece(4)) &&
               CellShows(s, origin, tour[3].x, tour[3].y, 2 + Board::Parity(tour[3].x, tour[3].y));
    })) << "the fifth placement was not put back";

    // The frame followed the knight back and forth: it stands on tour[4].
    keys.clear();
    for (std::size_t i = 5; i < tour.size(); ++i)
        keys += KeysTo(cursor, QPoint(tour[i].x, tour[i].y));
    Xdo("key --delay 40" + keys);

    const std::string box = WaitWindow("Vorlen Tisk");
    ASSERT_FALSE(box.empty()) << "no end box";
    EXPECT_EQ(EndBoxText(box), "Вы сделали это!\n(с отменой ходов)");
    Focus(box);
    Xdo("key Return");
    ASSERT_TRUE(WindowGone(box));
    // Browsing the table answers only once the end is over, and finds the
    // main window enabled: no scores window took it.
    Focus(main);
    Xdo("key ctrl+c");
    const std::string scores = WaitWindow("Чемпионы");
    ASSERT_FALSE(scores.empty()) << "no scores window to browse";
    EXPECT_EQ(ReadBytes(dir / "hs.dat"), table);
    Focus(scores);
    Xdo("key Return");
    EXPECT_TRUE(WindowGone(scores));
    // The history has the tour, with its aid.
    const auto h = History();
    ASSERT_EQ(h.size(), before + 1);
    EXPECT_EQ(h.back().outcome, GameRecord::Outcome::Tour);
    EXPECT_EQ(h.back().game.Placements(), tour);
    EXPECT_EQ(h.back().GetAids(), (Aids{false, true}));
}

// The game in progress survives a kill: the real program is killed
// (SIGKILL) in the middle of a game and started again.
class KeptGameE2E : public UndoE2E {
protected:
    std::filesystem::path Slot(int n) const {
        return DataFolder() / ("game-" + std::to_string(n) + ".vtg");
    }
    std::optional<KeptGame> Kept(int n) const {
        try {
            return KeptGameFile::Decode(ReadBytes(Slot(n))).game;
        } catch (...) {
            return std::nullopt;
        }
    }
    // Waits until slot n keeps a game of that many steps.
    bool KeptWithSteps(int n, int steps) {
        for (int i = 0; i < 200; ++i) {
            if (const auto k = Kept(n); k && k->state.Steps() == steps)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Kills a running copy at once, as a crash or a power cut would: the
    // game itself, which under Wine is a process below wine-run.sh.
    static void Kill(Program& copy) {
        if (!UnderWine()) {
            ::kill(copy.Pid(), SIGKILL);
        } else {
            for (pid_t p : Descendants(copy.Pid()))
                if (ReadText("/proc/" + std::to_string(p) + "/cmdline").find("vorlen-tisk.exe") !=
                    std::string::npos)
                    ::kill(p, SIGKILL);
        }
        copy.Wait(20);
    }
    static std::string ReadText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<pid_t> Descendants(pid_t root) {
        std::map<pid_t, pid_t> parent;
        for (const auto& e : std::filesystem::directory_iterator("/proc")) {
            const std::string name = e.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string state;
            pid_t ppid = 0;
            // The command name is in parentheses and may hold spaces.
            const std::string all = ReadText("/proc/" + name + "/stat");
            const auto close = all.rfind(')');
            if (close == std::string::npos)
                continue;
            std::istringstream rest(all.substr(close + 1));
            rest >> state >> ppid;
            parent[pid_t(std::stol(name))] = ppid;
        }
        std::vector<pid_t> found;
        for (const auto& [p, pp] : parent) {
            for (pid_t up = pp; up > 1; up = parent.count(up) ? parent[up] : 0)
                if (up == root) {
                    found.push_back(p);
                    break;
                }
        }
        return found;
    }

    // Where a counter of the bar stands on the screen: the seconds at 480
    // twips, the steps at 2040.
    QPoint CounterAt(int w, int h, int twips) {
        const Geometry g = GeometryOf(main);
        using namespace MainLayout;
        const Client c = For(w, h);
        const int menu = int(std::lround(g.h / m_scale)) - c.height / TwipsPerPixel;
        return QPoint(g.x + (c.barLeft + twips) / TwipsPerPixel,
                      g.y + menu + BarTop / TwipsPerPixel);
    }
    // The number a counter shows, or -1.
    static int CounterValue(const QImage& shot, QPoint at) {
        for (int v = 0; v <= 999; ++v) {
            const int digits[3] = {v / 100 + 1, (v / 10) % 10 + 1, v % 10 + 1};
            bool same = true;
            for (int i = 0; i < 3 && same; ++i) {
                const QImage glyph =
                    Artwork::DigitGlyph(digits[i], 1).convertToFormat(QImage::Format_RGB32);
                same = shot.copy(QRect(at + QPoint(12 * i, 0), glyph.size())) == glyph;
            }
            if (same)
                return v;
        }
        return -1;
    }
    // Makes a window the active one, where its keys go, with a click on the
    // bar between its counters (which does nothing): Wine activates a
    // window on a click, while the X focus alone may leave another one
    // active when two are open.
    void Activate(const std::string& id, int w, int h) {
        main = id;
        const Geometry g = GeometryOf(id);
        using namespace MainLayout;
        const Client c = For(w, h);
        const int menu = g.h - c.height / TwipsPerPixel;
        const QPoint at(g.x + (c.barLeft + BarWidth / 2) / TwipsPerPixel,
                        g.y + menu + (BarTop + BarHeight / 2) / TwipsPerPixel);
        Xdo("mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
            " click 1");
        Focus(id);
    }
    QImage BoardShot(const QImage& shot, QPoint origin, int w, int h) {
        return shot.copy(
            QRect(origin, QSize(BoardGeometry::CellPixels * w, BoardGeometry::CellPixels * h)));
    }
};

TEST_F(KeptGameE2E, AKilledGameComesBackPausedWithTheSameBoardAndCounters) {
    if (!UnderWine()) {
        EXPECT_EQ(DataFolder(), dir / "data" / "vorlen-tisk"); // $XDG_DATA_HOME
    } else {
        EXPECT_NE(DataFolder().string().find("AppData/Local/vorlen-tisk"), std::string::npos)
            << DataFolder();
    }
    const std::vector<Cell> tour = FindKnightTour(5, 5).value();
    WriteSettings(5, 5);
    Start();
    const std::optional<QPoint> shown = NewBoard(5, 5, {2, 2});
    ASSERT_TRUE(shown);
    QPoint origin = *shown;
    for (std::size_t i = 0; i < 5; ++i)
        ClickCell(origin, tour[i].x, tour[i].y);
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return CellShows(s, origin, tour[4].x, tour[4].y, 4 + Board::Parity(tour[4].x, tour[4].y));
    }));
    ASSERT_TRUE(KeptWithSteps(1, 5)) << "not kept after the fifth placement";
    // Let the clock run past a save or two.
    const int before = [&] {
        int shown = -1;
        Eventually([&](const QImage& s) {
            shown = CounterValue(s, CounterAt(5, 5, 480));
            return shown >= 3;
        });
        return shown;
    }();
    ASSERT_GE(before, 3) << "the clock does not run";
    const QImage board = BoardShot(Screenshot(), origin, 5, 5);
    const QImage last = Screenshot();
    const int shownAtKill = CounterValue(last, CounterAt(5, 5, 480));
    ASSERT_EQ(CounterValue(last, CounterAt(5, 5, 2040)), 5);
    Kill(*game);
    EXPECT_FALSE(game->Running());
    const auto kept = Kept(1);
    ASSERT_TRUE(kept) << "no kept game after the kill";
    EXPECT_LE(kept->seconds, shownAtKill);
    EXPECT_GE(kept->seconds, shownAtKill - 2) << "more than 2 s of the clock given back";

    // Another size in the settings: the kept game comes back at its own.
    WriteSettings(8, 8);
    Start();
    Focus(main);
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return CounterValue(s, CounterAt(5, 5, 2040)) == 5 &&
               CounterValue(s, CounterAt(5, 5, 480)) == kept->seconds;
    })) << "not the kept counters";
    const QPoint again = BoardOrigin(5, 5); // the window has its size once the counters show
    const QImage covered = Screenshot();
    EXPECT_NE(BoardShot(covered, again, 5, 5), board) << "the board shows while paused";
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(CellShows(covered, again, tour[i].x, tour[i].y, 2)) << "a cell shows";
    Xdo("key space");
    ASSERT_TRUE(Eventually([&](const QImage& s) { return BoardShot(s, again, 5, 5) == board; }))
        << "not the same board";
    EXPECT_TRUE(Eventually([&](const QImage& s) {
        return CounterValue(s, CounterAt(5, 5, 480)) > kept->seconds;
    })) << "the clock stands after continuing";
    // A move taken back after the restart.
    Xdo("key ctrl+z");
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return CellShows(s, again, tour[3].x, tour[3].y, 4 + Board::Parity(tour[3].x, tour[3].y)) &&
               CellShows(s, again, tour[4].x, tour[4].y, 6 + Board::Parity(tour[4].x, tour[4].y)) &&
               CounterValue(s, CounterAt(5, 5, 2040)) == 4;
    })) << "the fifth placement was not taken back";
    EXPECT_TRUE(KeptWithSteps(1, 4));
    EXPECT_EQ(StoredValue("FieldWidth"), "8") << "the settings changed";
}

TEST_F(KeptGameE2E, ADamagedKeptFileGivesAMessageAndANormalStart) {
    SessionBus bus; // the box is read through AT-SPI on Linux
    if (!UnderWine()) {
        ASSERT_TRUE(bus.Running());
    }
    std::filesystem::create_directories(DataFolder());
    WriteBytes(Slot(1), "vorlen-tisk game 1\nseconds 12 0\nboard 5x5 1 -- 0,");
    WriteSettings(3, 3);
    Start();
    const std::string box = WaitWindow("Vorlen Tisk");
    ASSERT_FALSE(box.empty()) << "no message";
    const std::string text = EndBoxText(box);
    EXPECT_EQ(text.rfind("Прерванную игру нельзя продолжить, начинается новая.\n"
                         "файл записан не до конца; он сохранён под именем «",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("game-1.vtg.short-1»."), std::string::npos) << text;
    Focus(box);
    Xdo("key Return");
    ASSERT_TRUE(WindowGone(box));
    EXPECT_EQ(ReadBytes(DataFolder() / "game-1.vtg.short-1"),
              "vorlen-tisk game 1\nseconds 12 0\nboard 5x5 1 -- 0,");
    // The start as usual: the settings' board, a game that plays.
    const std::optional<QPoint> shown = NewBoard(3, 3, {1, 1});
    ASSERT_TRUE(shown);
    QPoint origin = *shown;
    ClickCell(origin, 0, 0);
    EXPECT_TRUE(KeptWithSteps(1, 1));
}

// Debian's Wine has no preloader, and its loader is linked at a fixed
// address with its heap right after it, which the kernel moves up by as
// much as a gigabyte at random. About one Windows program start in a
// thousand the heap lands where Wine has to map its shared user data
// (0x7ffe0000); that program ends at once with 1 ("failed to map the shared
// user data", on an error channel the runs keep quiet), and a program that
// started it is told "Internal error". So the Windows programs run with
// the address space's randomization off (ADDR_NO_RANDOMIZE), which their
// own children inherit.
TEST_F(KeptGameE2E, UnderWineTheGameRunsWithItsAddressesInTheirFixedPlace) {
    if (!UnderWine())
        GTEST_SKIP() << "a fault of Wine's loader";
    WriteSettings(3, 3);
    Start();
    std::vector<std::string> personalities;
    for (pid_t p : Descendants(game->Pid()))
        if (ReadText("/proc/" + std::to_string(p) + "/cmdline").find("vorlen-tisk.exe") !=
            std::string::npos)
            personalities.push_back(ReadText("/proc/" + std::to_string(p) + "/personality"));
    ASSERT_FALSE(personalities.empty()) << "no process of the game found";
    constexpr unsigned long addrNoRandomize = 0x0040000;
    for (const std::string& text : personalities)
        EXPECT_NE(std::stoul(text, nullptr, 16) & addrNoRandomize, 0u)
            << "the game runs with a personality of " << text;
}

// Two copies at once keep two games; a later start brings back the one no
// running copy holds.
TEST_F(KeptGameE2E, TwoCopiesNeverTakeEachOthersGame) {
    WriteSettings(5, 5);
    Start(); // A
    const std::optional<QPoint> shown = NewBoard(5, 5, {2, 2});
    ASSERT_TRUE(shown);
    QPoint origin = *shown;
    ClickCell(origin, 0, 0);
    ClickCell(origin, 1, 2);
    ASSERT_TRUE(KeptWithSteps(1, 2));
    const std::string a = main;

    auto b = StartCopy(1, "b.log"); // B, while A runs
    std::string bWindow;
    for (int i = 0; i < 400 && (bWindow.empty() || bWindow == a); ++i) {
        bWindow = WaitWindow("Ворлен Тиск");
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(bWindow, a) << "no second window";
    Activate(bWindow, 8, 8);
    // The start-up look, no game: the 8 x 8 layout, the counters at 888.
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        return CounterValue(s, CounterAt(8, 8, 2040)) == 888 &&
               CounterValue(s, CounterAt(8, 8, 480)) == 888;
    })) << "B came up with A's game";
    Xdo("key ctrl+n");
    // Where the board is once the window has settled: read on each try.
    ASSERT_TRUE(Eventually([&](const QImage& s) {
        origin = BoardOrigin(5, 5);
        return CellShows(s, origin, 2, 2, 0);
    }));
    ClickCell(origin, 4, 4);
    ClickCell(origin, 3, 2);
    ClickCell(origin, 4, 0);
    ASSERT_TRUE(KeptWithSteps(2, 3)) << "B's game not in a slot of its own";
    EXPECT_EQ(Kept(1)->state.Steps(), 2) << "B wrote over A's game";

    Kill(*game); // A
    main = bWindow;
    // C comes back with A's game, not B's, which B still holds.
    auto c = StartCopy(1, "c.log");
    std::string cWindow;
    for (int i = 0; i < 400 && (cWindow.empty() || cWindow == bWindow); ++i) {
        cWindow = WaitWindow("Ворлен Тиск");
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(cWindow, bWindow);
    main = cWindow;
    EXPECT_TRUE(Eventually([&](const QImage& s) {
        return CounterValue(s, CounterAt(5, 5, 2040)) == 2;
    })) << "C did not bring back A's game";
    EXPECT_EQ(Kept(2)->state.Steps(), 3);
    // C's own moves go to A's slot.
    Activate(cWindow, 5, 5);
    Xdo("key space");
    ClickCell(BoardOrigin(5, 5), 2, 4);
    EXPECT_TRUE(KeptWithSteps(1, 3));
    EXPECT_EQ(Kept(2)->state.Steps(), 3) << "C wrote over B's game";

    // Both close, keeping their games without a question: C first, the
    // window on top (Wine gives the keys to an X window below another only
    // once that one is gone).
    Activate(cWindow, 5, 5);
    Xdo("key ctrl+x");
    EXPECT_EQ(c->Wait(20), 0);
    EXPECT_EQ(Kept(1)->state.Steps(), 3);
    Activate(bWindow, 5, 5);
    Xdo("key ctrl+x");
    EXPECT_EQ(b->Wait(20), 0);
    EXPECT_EQ(Kept(2)->state.Steps(), 3);
    game.reset();
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qunsetenv("QT_QPA_PLATFORM");
    return RUN_ALL_TESTS();
}
