#pragma once

#include "KeepIo.h"
#include "KeptGame.h"
#include "KeptGameFile.h"
#include "ScoreFileStatus.h"

#include <filesystem>
#include <optional>
#include <vector>

// The games in progress kept in one folder, one file per running copy of
// the program. Slot N is the file game-N.vtg and its lock file
// game-N.lock; a copy holds the lock of its slot, exclusively, from the
// start to its end (the system lets go of it when the process ends, a
// crash too), and only the holder reads, writes, removes or sets aside
// the slot's game file. So two copies never take over or overwrite each
// other's game, and a start finds the games nobody holds: those of copies
// that were closed or killed.
class KeptGames {
public:
    static constexpr int MaxSlots = 64;

    // folder is created when first needed.
    explicit KeptGames(std::filesystem::path folder);
    KeptGames(const KeptGames&) = delete;
    KeptGames& operator=(const KeptGames&) = delete;

    // A file that was no kept game, now under another name.
    struct SetAside {
        std::filesystem::path from;
        std::filesystem::path to;
        KeptGameFile::Error why = KeptGameFile::Error::Damaged; // Short, Damaged or Newer
        bool notAFile = false;                                  // a folder, a link, a pipe...
    };
    struct Taken {
        std::optional<KeptGame> game; // the game to go on with, if any
        std::vector<SetAside> setAside;
        ScoreFileStatus status; // why no slot could be taken, when none was
    };

    // Once, at the start: takes the lowest slot whose kept game no running
    // copy holds and reads its game; a file there that is no kept game is
    // set aside and the next is tried. With no game to go on with, the
    // slot is the lowest free one.
    Taken Take();

    // Writes the slot's game whole or not at all; takes a free slot first
    // if there is none yet (the folder could not be made at the start).
    ScoreFileStatus Keep(const KeptGame& game);
    // Removes the slot's game, if any.
    ScoreFileStatus Forget();

    bool HasSlot() const { return m_slot > 0; }
    int Slot() const { return m_slot; }
    std::filesystem::path GameFile(int slot) const;
    std::filesystem::path LockFile(int slot) const;

private:
    ScoreFileStatus MakeFolder();
    // The lowest slot with no game file whose lock nobody holds.
    ScoreFileStatus TakeFreeSlot();
    // A free name beside the file for what it turned out to be.
    std::filesystem::path AsideName(int slot, const char* what) const;
    std::optional<SetAside> PutAside(int slot, KeptGameFile::Error why, bool notAFile);

    std::filesystem::path m_folder;
    KeepIo::Lock m_lock;
    int m_slot = 0;
};
