#include "DataFolder.h"

#include "TempDir.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include <fstream>

#include <gtest/gtest.h>

namespace {

// The platform's own folder, as a player's program finds it: the tests'
// replacement and Qt's test mode are put aside for the while.
class DataFolderTest : public testing::Test {
protected:
    DataFolderTest() : m_saved(DataFolder::Path()) {
        DataFolder::UseFolder({});
        QStandardPaths::setTestModeEnabled(false);
    }
    ~DataFolderTest() override {
        QStandardPaths::setTestModeEnabled(true);
        DataFolder::UseFolder(m_saved);
    }
    std::filesystem::path m_saved;
};

TEST_F(DataFolderTest, IsTheUsersOwnDataPlace) {
#ifdef Q_OS_WIN
    const QString local = qEnvironmentVariable("LOCALAPPDATA");
    ASSERT_FALSE(local.isEmpty());
    EXPECT_EQ(QDir(QString::fromStdWString(DataFolder::Path().wstring())),
              QDir(QDir(local).filePath("vorlen-tisk")));
#else
    TempDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir.Path().string()));
    EXPECT_EQ(DataFolder::Path(), dir.Path() / "vorlen-tisk");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Path(),
              std::filesystem::path(QDir::homePath().toStdString()) / ".local/share/vorlen-tisk");
    if (!old.isNull())
        qputenv("XDG_DATA_HOME", old);
#endif
}

#ifndef Q_OS_WIN
// A home or data folder named in any language, whatever the locale says
// of the wide characters.
TEST_F(DataFolderTest, AFolderOfAnyNameIsFound) {
    TempDir dir;
    const auto named = dir.Path() / std::filesystem::path(u8"данные");
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(named.string()));
    std::filesystem::path got;
    EXPECT_NO_THROW(got = DataFolder::Path());
    EXPECT_EQ(got, named / "vorlen-tisk");
    if (old.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", old);
}
#endif

TEST_F(DataFolderTest, EnsureMakesTheFolderOrSaysItCannot) {
    TempDir dir;
    DataFolder::UseFolder(dir / "a" / "b");
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
    // A file where a folder must go.
    { std::ofstream(dir / "file") << "x"; }
    DataFolder::UseFolder(dir / "file" / "sub");
    EXPECT_FALSE(DataFolder::Ensure());
}

} // namespace
