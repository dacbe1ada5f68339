#pragma once

#include <QSettings>

#include <memory>

// The board size kept between runs, in the per-user settings store:
// application "Qvr", group "Options", keys "FieldWidth" and "FieldHeight",
// decimal text. On Windows that is HKEY_CURRENT_USER\Software\Qvr\Options,
// values of type REG_SZ; elsewhere Qvr.conf in the user's configuration
// folder. Machine-wide settings are never read.
namespace BoardSizeSettings {

inline constexpr int DefaultSize = 8;
inline constexpr int MinSize = 3;
inline constexpr int MaxSize = 16;

struct BoardSize {
    int width = DefaultSize;
    int height = DefaultSize;
    friend bool operator==(const BoardSize&, const BoardSize&) = default;
};

// The user's own store, or the file that UseFileStore put in its place.
std::unique_ptr<QSettings> OpenUserStore();
// For tests, on every platform: the user's store becomes an INI file at
// iniPath; an empty path brings the platform's own store back.
void UseFileStore(const QString& iniPath);

// Absent keys, text that is not a plain whole number and numbers outside
// 3..16 read as 8: only an outside edit puts such values there.
BoardSize ReadBoardSize(QSettings& store);
BoardSize ReadBoardSize();

// Width first, then height, each as plain decimal digits. Returns false
// when the store reports that it could not keep them.
bool WriteBoardSize(QSettings& store, int w, int h);
bool WriteBoardSize(int w, int h);

// The stored text of one dimension as a size, or 8.
int ParseSize(const QString& text);

} // namespace BoardSizeSettings
