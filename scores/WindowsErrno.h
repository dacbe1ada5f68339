#pragma once

// Windows only: a system error (GetLastError) as the errno value that
// ScoreFileStatus carries, for the score file and the kept game alike.
// The C library folds many of them into EACCES or EINVAL; the ones a
// player can meet keep their own meaning here. An error with no meaning of
// its own here gives `otherwise`.
int ErrnoOfWindowsError(unsigned long error, int otherwise);
