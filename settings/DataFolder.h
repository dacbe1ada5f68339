#pragma once

#include <filesystem>

// The per-user folder for the program's own data (the game in progress,
// the history of games): on Linux $XDG_DATA_HOME/vorlen-tisk, else
// ~/.local/share/vorlen-tisk; on Windows %LOCALAPPDATA%\vorlen-tisk. Never
// beside hs.dat, which stays in the working folder.
namespace DataFolder {

// The folder; it may not exist yet. Empty when the platform names none.
std::filesystem::path Path();
// Creates the folder when it is missing; false when it cannot be made.
bool Ensure();
// For tests, on every platform: the folder becomes path; an empty path
// brings the platform's own back.
void UseFolder(const std::filesystem::path& path);

} // namespace DataFolder
