#include "FreshSettings.h"

#include "BoardSizeSettings.h"

#include <QSettings>

void FreshSettings::OnTestStart(const testing::TestInfo&) {
    const auto store = BoardSizeSettings::OpenUserStore();
    store->clear();
    store->sync();
}
