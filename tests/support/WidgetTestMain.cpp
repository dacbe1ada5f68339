// main() of the widget tests: a QApplication on the offscreen platform
// (unless another is asked for), with the settings store and the working
// folder in a temporary place, so that no test touches the user's own.
//
// The platform and the scale come as options of the test program,
//   --platform=NAME   Qt's platform plugin (offscreen unless given)
//   --scale=FACTOR    the screen's scale, as QT_SCALE_FACTOR
// rather than through Qt's variables, because Wine hands no QT_* variable
// on to a Windows program.
#include "BoardSizeSettings.h"
#include "DataFolder.h"
#include "FreshSettings.h"
#include "Looks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Takes --name=VALUE out of the arguments into the variable.
void OptionToVariable(int& argc, char** argv, const char* option, const char* variable) {
    const std::size_t n = std::strlen(option);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option, n) == 0) {
            qputenv(variable, argv[i] + n);
            for (int j = i; j < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    OptionToVariable(argc, argv, "--platform=", "QT_QPA_PLATFORM");
    OptionToVariable(argc, argv, "--scale=", "QT_SCALE_FACTOR");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // Offscreen, Qt reads font files from a folder rather than asking the
    // system: the system's own fonts folder.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR",
                QDir(qEnvironmentVariable("WINDIR")).filePath("Fonts").toLocal8Bit());
#endif
    QTemporaryDir home;
    QDir::setCurrent(home.path());
    // Offscreen, two screens side by side, in device pixels: a large one,
    // which the program starts on and where every window fits at every
    // scale, and a small one of 1366 x 768, where a large board's window
    // does not fit at 150 % and 200 %. The file is named relative to the
    // working folder: the platform's options are split at colons, a
    // Windows drive's too.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = QStringLiteral("screens.json");
        QFile f(config);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
"screens": [
 {"name": "Large", "x": 0, "y": 0, "width": 2560, "height": 1600,
  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
 {"name": "Small", "x": 2560, "y": 0, "width": 1366, "height": 768,
  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screens.json");
    }
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Every platform's store, the Windows registry too, is replaced by a
    // file here.
    BoardSizeSettings::UseFileStore(QDir(home.path()).filePath("settings/Qvr.conf"));
    // And the per-user data folder by one here.
    const std::filesystem::path data = QDir(home.path()).filePath("data").toStdWString();
    DataFolder::UseFolder(data);
    Looks::InstallFontFallback();
    Looks::InstallQtTranslation();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(data));
    return RUN_ALL_TESTS();
}
