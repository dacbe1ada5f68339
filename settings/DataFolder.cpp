#include "DataFolder.h"

#include <QStandardPaths>

#include <system_error>

namespace DataFolder {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}
} // namespace

void UseFolder(const std::filesystem::path& path) {
    Override() = path;
}

std::filesystem::path Path() {
    if (!Override().empty())
        return Override();
    // GenericDataLocation is $XDG_DATA_HOME (or ~/.local/share) on Linux and
    // %LOCALAPPDATA% on Windows; the program's own name is added here, so
    // that it does not depend on the application's name being set.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    // From UTF-16, which every platform's path takes as it is: the wide
    // form would go through the locale on Linux, and a C locale cannot
    // carry a folder named in Russian.
    return std::filesystem::path(base.toStdU16String()) / "vorlen-tisk";
}

bool Ensure() {
    const std::filesystem::path p = Path();
    if (p.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return std::filesystem::is_directory(p, ec);
}

} // namespace DataFolder
