#include "FreshSettings.h"

#include "BoardSizeSettings.h"
#include "DataFolder.h"
#include "GameHistory.h"

#include <QSettings>

#include <filesystem>
#include <system_error>

void FreshSettings::OnTestStart(const testing::TestInfo&) {
    const auto store = BoardSizeSettings::OpenUserStore();
    store->clear();
    store->sync();
    // Nor a game kept or a history written by an earlier test.
    std::error_code ec;
    std::filesystem::remove_all(m_data, ec);
    DataFolder::UseFolder(m_data);
    GameHistory::ClearFailure();
}
