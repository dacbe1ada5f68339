#pragma once

#include "ScoreFileStatus.h"

#include <QString>

// The system's reason for a failed file operation in Russian, for the
// failures a player can meet; the system's own words for anything else.
QString FileErrorText(const ScoreFileStatus& status);
