#include "BoardSizeSettings.h"

#include "TempDir.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using BoardSizeSettings::BoardSize;

class BoardSizeSettingsTest : public testing::Test {
protected:
    QString File() const { return QString::fromStdString((dir / "Qvr.conf").string()); }
    std::unique_ptr<QSettings> Store() const {
        return std::make_unique<QSettings>(File(), QSettings::IniFormat);
    }
    TempDir dir;
};

TEST_F(BoardSizeSettingsTest, FirstRunIsEightByEight) {
    EXPECT_EQ(BoardSizeSettings::ReadBoardSize(*Store()), (BoardSize{8, 8}));
}

TEST_F(BoardSizeSettingsTest, WrittenSizeIsReadByTheNextRun) {
    ASSERT_TRUE(BoardSizeSettings::WriteBoardSize(*Store(), 12, 5));
    EXPECT_EQ(BoardSizeSettings::ReadBoardSize(*Store()), (BoardSize{12, 5}));
    auto raw = Store();
    EXPECT_EQ(raw->value("Options/FieldWidth").toString(), "12");
    EXPECT_EQ(raw->value("Options/FieldHeight").toString(), "5");
}

TEST_F(BoardSizeSettingsTest, UserStoreIsQvrOptions) {
    // The test main puts a file in the place of the user's store.
    ASSERT_TRUE(BoardSizeSettings::WriteBoardSize(16, 3));
    auto store = BoardSizeSettings::OpenUserStore();
    EXPECT_EQ(store->value("Options/FieldWidth").toString(), "16");
    EXPECT_EQ(store->value("Options/FieldHeight").toString(), "3");
    EXPECT_EQ(BoardSizeSettings::ReadBoardSize(), (BoardSize{16, 3}));
}

// Where the program keeps the size; only named here, never read or written.
TEST_F(BoardSizeSettingsTest, NativeStoreIsTheDocumentedPlace) {
    const QString testFile = BoardSizeSettings::OpenUserStore()->fileName();
    BoardSizeSettings::UseFileStore({});
    const QString native = BoardSizeSettings::OpenUserStore()->fileName();
    BoardSizeSettings::UseFileStore(testFile);
#ifdef Q_OS_WIN
    EXPECT_EQ(native, "\\HKEY_CURRENT_USER\\Software\\Qvr");
#else
    EXPECT_EQ(native, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                          "/Qvr.conf");
#endif
}

struct StoredCase {
    const char* name;
    const char* text;
    int expected;
};

void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredTextTest : public BoardSizeSettingsTest,
                       public testing::WithParamInterface<StoredCase> {};

TEST_P(StoredTextTest, ReadsAsASizeOrEight) {
    const StoredCase& c = GetParam();
    {
        auto s = Store();
        s->setValue("Options/FieldWidth", QString::fromUtf8(c.text));
        s->setValue("Options/FieldHeight", "5");
    }
    EXPECT_EQ(BoardSizeSettings::ReadBoardSize(*Store()), (BoardSize{c.expected, 5}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextTest,
    testing::Values(StoredCase{"Empty", "", 8}, StoredCase{"Letters", "abc", 8},
                    StoredCase{"Zero", "0", 8}, StoredCase{"Negative", "-3", 8},
                    StoredCase{"Plus", "+5", 8}, StoredCase{"TooSmall", "2", 8},
                    StoredCase{"TooLarge", "17", 8}, StoredCase{"Huge", "99999999999", 8},
                    StoredCase{"LeadingSpace", " 8", 8}, StoredCase{"TrailingSpace", "12 ", 8},
                    StoredCase{"Fraction", "4.5", 8}, StoredCase{"Smallest", "3", 3},
                    StoredCase{"Largest", "16", 16}, StoredCase{"LeadingZero", "07", 7}),
    [](const testing::TestParamInfo<StoredCase>& i) { return i.param.name; });

TEST_F(BoardSizeSettingsTest, KeyHoldingAListReadsAsEight) {
    Store()->setValue("Options/FieldWidth", QStringList{"4", "5"});
    EXPECT_EQ(BoardSizeSettings::ReadBoardSize(*Store()).width, 8);
}

TEST_F(BoardSizeSettingsTest, FailedWriteIsReported) {
    // A store whose folder cannot be made: its parent is a plain file.
    TempDir other;
    { std::ofstream(other / "file") << "x"; }
    QSettings store(QString::fromStdString((other / "file" / "Qvr.conf").string()),
                    QSettings::IniFormat);
    EXPECT_FALSE(BoardSizeSettings::WriteBoardSize(store, 9, 9));
}

} // namespace
