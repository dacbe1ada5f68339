// The desktop files validate, the Debian package holds what a player needs,
// and the program installed from it starts and quits in a real X server.
#include "Files.h"
#include "Program.h"
#include "TempDir.h"
#include "XServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(DesktopFiles, DesktopEntryAndMetainfoValidate) {
    int code = -1;
    const std::string desktop = Shell("desktop-file-validate " VT_DESKTOP_FILE " 2>&1", &code);
    EXPECT_EQ(code, 0) << desktop;
    const std::string metainfo =
        Shell("appstreamcli validate --no-net " VT_METAINFO_FILE " 2>&1", &code);
    EXPECT_EQ(code, 0) << metainfo;
    const std::string entry = ReadBytes(VT_DESKTOP_FILE);
    EXPECT_NE(entry.find("\nName=Ворлен Тиск\n"), std::string::npos);
    EXPECT_NE(entry.find("\nCategories=Game;LogicGame;\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=vorlen-tisk\n"), std::string::npos);
}

class DebianPackage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        int code = -1;
        s_log = Shell(
            "cd " VT_BINARY_DIR " && cpack -G DEB -B '" + s_dir->Path().string() + "' 2>&1", &code);
        std::istringstream found(Shell("ls " + s_dir->Path().string() + "/*.deb 2>/dev/null"));
        std::getline(found, s_deb);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    static std::string Field(const char* name) {
        std::string v = Shell("dpkg-deb -f '" + s_deb + "' " + name);
        while (!v.empty() && v.back() == '\n')
            v.pop_back();
        return v;
    }

    static TempDir* s_dir;
    static std::string s_deb;
    static std::string s_log;
};

TempDir* DebianPackage::s_dir = nullptr;
std::string DebianPackage::s_deb;
std::string DebianPackage::s_log;

TEST_F(DebianPackage, HasTheFullVersionAndWhatScanningMisses) {
    ASSERT_FALSE(s_deb.empty()) << s_log;
    EXPECT_NE(s_deb.find("vorlen-tisk_1.1.0.11_"), std::string::npos) << s_deb;
    EXPECT_EQ(Field("Version"), "1.1.0.11");
    const std::string depends = Field("Depends");
    for (const char* dep : {"fonts-dejavu-core", "xdg-utils", "qt6-qpa-plugins", "libqt6widgets6"})
        EXPECT_NE(depends.find(dep), std::string::npos) << dep << " in " << depends;
    const std::string files = Shell("dpkg-deb -c '" + s_deb + "'");
    for (const char* f :
         {"./usr/bin/vorlen-tisk", "./usr/share/applications/org.example.VorlenTisk.desktop",
          "./usr/share/metainfo/org.example.VorlenTisk.metainfo.xml",
          "./usr/share/icons/hicolor/scalable/apps/org.example.VorlenTisk.svg",
          "./usr/share/icons/hicolor/16x16/apps/org.example.VorlenTisk.png",
          "./usr/share/icons/hicolor/256x256/apps/org.example.VorlenTisk.png"})
        EXPECT_NE(files.find(f), std::string::npos) << f;
}

TEST_F(DebianPackage, InstalledProgramStartsAndQuits) {
    ASSERT_FALSE(s_deb.empty()) << s_log;
    TempDir root;
    int code = -1;
    Shell("dpkg-deb -x '" + s_deb + "' '" + root.Path().string() + "'", &code);
    ASSERT_EQ(code, 0);
    XServer x;
    ASSERT_TRUE(x.Running());
    std::filesystem::create_directories(root / "home");
    std::filesystem::permissions(root / "home",
                                 std::filesystem::perms::owner_all); // runtime folder
    Program game({(root / "usr" / "bin" / "vorlen-tisk").string()}, root / "home",
                 {{"DISPLAY", x.Display()},
                  {"QT_QPA_PLATFORM", "xcb"},
                  {"LC_ALL", "C.UTF-8"}, // as a desktop session has; see GameE2E
                  {"XDG_CONFIG_HOME", (root / "home").string()},
                  // Its game in progress too, never in the user's own folder.
                  {"XDG_DATA_HOME", (root / "home" / "data").string()},
                  {"XDG_RUNTIME_DIR", (root / "home").string()}},
                 root / "game.log");
    const std::string xdo = "DISPLAY=" + x.Display() + " xdotool ";
    std::string window;
    for (int i = 0; i < 400 && window.empty(); ++i) {
        std::istringstream ids(
            Shell(xdo + "search --onlyvisible --name 'Ворлен Тиск' 2>/dev/null"));
        ids >> window;
        if (window.empty())
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(window.empty()) << ReadBytes(root / "game.log");
    Shell(xdo + "windowfocus --sync " + window + " key ctrl+x");
    EXPECT_EQ(game.Wait(20), 0) << ReadBytes(root / "game.log");
    // Its slot for a game in progress was in the folder it was given.
    EXPECT_TRUE(std::filesystem::exists(root / "home" / "data" / "vorlen-tisk" / "game-1.lock"));
}

} // namespace
