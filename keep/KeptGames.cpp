#include "KeptGames.h"

#include <cerrno>
#include <set>
#include <string>
#include <system_error>
#include <utility>

namespace {

// N from "game-N.vtg", or 0 for any other name.
int SlotOf(const std::filesystem::path& name) {
    const std::string s = name.filename().string();
    const std::string head = "game-", tail = ".vtg";
    if (s.size() <= head.size() + tail.size() || s.compare(0, head.size(), head) != 0 ||
        s.compare(s.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = s.substr(head.size(), s.size() - head.size() - tail.size());
    if (digits.size() > 2 || digits[0] == '0')
        return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + (c - '0');
    }
    return n <= KeptGames::MaxSlots ? n : 0;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

} // namespace

KeptGames::KeptGames(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path KeptGames::GameFile(int slot) const {
    return m_folder / ("game-" + std::to_string(slot) + ".vtg");
}

std::filesystem::path KeptGames::LockFile(int slot) const {
    return m_folder / ("game-" + std::to_string(slot) + ".lock");
}

ScoreFileStatus KeptGames::MakeFolder() {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (std::filesystem::is_directory(m_folder, ec))
        return ScoreFileStatus::Success();
    const int error = ec ? ec.value() : ENOTDIR;
    return {ScoreFileStatus::Kind::WriteFailed, std::generic_category().message(error), error};
}

std::filesystem::path KeptGames::AsideName(int slot, const char* what) const {
    for (int i = 1;; ++i) {
        std::filesystem::path p = GameFile(slot);
        p += std::string(".") + what + "-" + std::to_string(i);
        if (!Exists(p) || i >= 1000)
            return p;
    }
}

std::optional<KeptGames::SetAside> KeptGames::PutAside(int slot, KeptGameFile::Error why,
                                                       bool notAFile) {
    const char* what = notAFile                            ? "not-a-file"
                       : why == KeptGameFile::Error::Newer ? "newer"
                       : why == KeptGameFile::Error::Short ? "short"
                                                           : "damaged";
    SetAside aside{GameFile(slot), AsideName(slot, what), why, notAFile};
    if (!KeepIo::Rename(aside.from, aside.to).Ok())
        return std::nullopt;
    return aside;
}

KeptGames::Taken KeptGames::Take() {
    Taken taken;
    taken.status = MakeFolder();
    if (!taken.status.Ok())
        return taken;

    std::set<int> kept;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (const int n = SlotOf(it->path()))
            kept.insert(n);

    for (const int n : kept) {
        KeepIo::Lock lock;
        bool held = false;
        if (!lock.TryTake(LockFile(n), &held).Ok() || !held)
            continue; // a running copy's game, or a slot that cannot be used
        std::string bytes;
        KeepIo::Found found = KeepIo::Found::Missing;
        if (!KeepIo::ReadWhole(GameFile(n), KeptGameFile::MaxBytes, &bytes, &found).Ok())
            continue; // unreadable: left where it is for the player to see to
        if (found == KeepIo::Found::File) {
            KeptGameFile::Read read = KeptGameFile::Decode(bytes);
            if (read.game) {
                m_lock.Release();
                m_lock = std::move(lock);
                m_slot = n;
                taken.game = std::move(read.game);
                return taken;
            }
            const auto aside = PutAside(n, read.error, false);
            if (!aside)
                continue;
            taken.setAside.push_back(*aside);
        } else if (found == KeepIo::Found::NotAFile) {
            const auto aside = PutAside(n, KeptGameFile::Error::Damaged, true);
            if (!aside)
                continue;
            taken.setAside.push_back(*aside);
        }
        // The slot is free now: the first such is ours unless a game turns up.
        if (!m_lock.Held()) {
            m_lock = std::move(lock);
            m_slot = n;
        }
    }
    if (!HasSlot())
        taken.status = TakeFreeSlot();
    return taken;
}

ScoreFileStatus KeptGames::TakeFreeSlot() {
    ScoreFileStatus last{ScoreFileStatus::Kind::WriteFailed, std::generic_category().message(EBUSY),
                         EBUSY};
    for (int n = 1; n <= MaxSlots; ++n) {
        if (Exists(GameFile(n)))
            continue;
        bool held = false;
        const ScoreFileStatus st = m_lock.TryTake(LockFile(n), &held);
        if (!st.Ok()) {
            last = st;
            continue;
        }
        if (!held)
            continue;
        if (Exists(GameFile(n))) { // kept by a copy that ended meanwhile
            m_lock.Release();
            continue;
        }
        m_slot = n;
        return ScoreFileStatus::Success();
    }
    return last;
}

ScoreFileStatus KeptGames::Keep(const KeptGame& game) {
    if (!HasSlot()) {
        if (const ScoreFileStatus st = MakeFolder(); !st.Ok())
            return st;
        if (const ScoreFileStatus st = TakeFreeSlot(); !st.Ok())
            return st;
    }
    return KeepIo::WriteWhole(GameFile(m_slot), KeptGameFile::Encode(game));
}

ScoreFileStatus KeptGames::Forget() {
    if (!HasSlot())
        return ScoreFileStatus::Success();
    return KeepIo::Remove(GameFile(m_slot));
}
