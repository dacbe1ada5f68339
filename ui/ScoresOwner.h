#pragma once

#include <filesystem>

class QWidget;

// What the scores window needs of the window that opens it: where the
// table lives, a window to stand over, and the switch that keeps the
// player in the scores window while it is open.
class ScoresOwner {
public:
    virtual QWidget& OwnerWindow() = 0;
    virtual const std::filesystem::path& ScoreFile() const = 0;
    virtual void SetMainWindowEnabled(bool on) = 0;

protected:
    ~ScoresOwner() = default;
};
