#pragma once

#include <QSettings>

#include <memory>

// The board size kept between runs, in the per-user settings store:
// application "Qvr", group "Options", keys "FieldWidth" and "FieldHeight",
// decimal text. On Linux that is Qvr.conf in the user's configuration
// folder; on Windows HKEY_CURRENT_USER\Software\Qvr\Options.
namespace BoardSizeSettings {

inline constexpr int DefaultSize = 8;
inline constexpr int MinSize = 3;
inline constexpr int MaxSize = 16;

struct BoardSize {
    int width = DefaultSize;
    int height = DefaultSize;
    friend bool operator==(const BoardSize&, const BoardSize&) = default;
};

// The user's own store.
std::unique_ptr<QSettings> OpenUserStore();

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
