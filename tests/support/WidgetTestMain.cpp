// main() of the widget tests: a QApplication on the offscreen platform
// (unless another is asked for), with the settings store and the working
// folder in a temporary place, so that no test touches the user's own.
#include "BoardSizeSettings.h"
#include "Looks.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath("config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // Every platform's store, the Windows registry too, is replaced by a
    // file here.
    BoardSizeSettings::UseFileStore(QDir(home.path()).filePath("settings/Qvr.conf"));
    QDir::setCurrent(home.path());
    Looks::InstallFontFallback();
    Looks::InstallQtTranslation();
    return RUN_ALL_TESTS();
}
