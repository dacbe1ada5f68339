#include "HighScores.h"

#include "Cp1251.h"
#include "ScoreFile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <string>
#include <utility>

const char* const HighScores::DefaultName = "Аноним";

namespace {

std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

// The table held by the first n bytes of a file, n > 0. Whole records are
// read; each missing row takes its default name and the smaller of its
// default score and the score above it, so the table stays in order.
HighScores::Table Decode(const unsigned char* buf, std::size_t n) {
    HighScores::Table table = HighScores::DefaultTable();
    for (std::size_t r = 0; r < HighScores::Rows; ++r) {
        if ((r + 1) * HighScores::RecordBytes > n) {
            if (r > 0)
                table[r].Score = std::min(table[r].Score, table[r - 1].Score);
            continue;
        }
        const unsigned char* rec = buf + r * HighScores::RecordBytes;
        ScoreEntry& e = table[r];
        e.Stored.assign(reinterpret_cast<const char*>(rec), HighScores::NameBytes);
        e.Name = cp1251::ToUtf8(Trimmed(e.Stored));
        e.Score = static_cast<std::int16_t>(static_cast<std::uint16_t>(
            rec[HighScores::NameBytes] |
            (static_cast<unsigned>(rec[HighScores::NameBytes + 1]) << 8)));
    }
    return table;
}

// Whether the row's stored bytes still read as its name.
bool StoredIsCurrent(const ScoreEntry& e) {
    return e.Stored.size() == HighScores::NameBytes && cp1251::ToUtf8(Trimmed(e.Stored)) == e.Name;
}

} // namespace

HighScores::Table HighScores::DefaultTable() {
    return {{{"Конь Огонь", 5}, {"Слон", 4}, {"Ладья", 3}, {"Ферзь", 2}, {"Пешка", 1}}};
}

HighScores::HighScores(std::filesystem::path file)
    : m_file(std::move(file)), m_scores(DefaultTable()) {}

ScoreFileStatus HighScores::LoadScores() {
    std::size_t n = 0;
    unsigned char buf[FileBytes];
    {
        // Read-only, so that a write-protected file still shows its table.
        ScoreFile f;
        ScoreFileStatus st =
            f.Open(m_file, ScoreFile::Mode::Read, ScoreFileStatus::Kind::ReadFailed, m_lockWait);
        if (!st.Ok() && st.error != ENOENT)
            return st;
        if (st.Ok()) {
            st = f.ReadStart(buf, sizeof buf, &n);
            if (!st.Ok())
                return st;
        }
    }
    if (n == 0) // absent or empty: written with the default table
        return Update([](Table&) { return false; });
    m_scores = Decode(buf, n);
    return ScoreFileStatus::Success();
}

ScoreFileStatus HighScores::Update(const std::function<bool(Table&)>& change) {
    ScoreFile f;
    ScoreFileStatus st =
        f.Open(m_file, ScoreFile::Mode::ReadWrite, ScoreFileStatus::Kind::WriteFailed, m_lockWait);
    if (!st.Ok())
        return st;
    unsigned char buf[FileBytes];
    std::size_t n = 0;
    st = f.ReadStart(buf, sizeof buf, &n);
    if (!st.Ok())
        return st;
    m_stamp = f.Stamp();
    const Table read = n == 0 ? DefaultTable() : Decode(buf, n);
    Table table = read;
    const bool changed = change(table);
    if (!changed && n > 0) {
        m_scores = read;
        return f.Close();
    }
    const auto bytes = Encode(table);
    st = f.WriteStart(bytes.data(), bytes.size());
    if (st.Ok())
        m_stamp = f.Stamp();
    if (st.Ok())
        st = f.Close();
    m_scores = st.Ok() ? table : read;
    return st;
}

std::array<unsigned char, HighScores::FileBytes> HighScores::Encode(const Table& table) {
    std::array<unsigned char, FileBytes> bytes{};
    for (std::size_t r = 0; r < Rows; ++r) {
        unsigned char* rec = bytes.data() + r * RecordBytes;
        std::string name =
            StoredIsCurrent(table[r]) ? table[r].Stored : cp1251::FromUtf8(table[r].Name);
        name.resize(NameBytes, ' ');
        std::copy(name.begin(), name.end(), rec);
        const auto score = static_cast<std::uint16_t>(table[r].Score);
        rec[NameBytes] = static_cast<unsigned char>(score & 0xFF);
        rec[NameBytes + 1] = static_cast<unsigned char>(score >> 8);
    }
    return bytes;
}

ScoreFileStatus HighScores::SaveScores() {
    const Table table = m_scores;
    return Update([&](Table& t) {
        t = table;
        return true;
    });
}

ScoreFileStatus HighScores::NewScores() {
    m_scores = DefaultTable();
    return SaveScores();
}

bool HighScores::IsHighScore(int score, ScoreFileStatus* status) {
    const ScoreFileStatus loaded = LoadScores();
    if (status)
        *status = loaded;
    const bool unreadable = loaded.kind == ScoreFileStatus::Kind::ReadFailed;
    return FindRow(unreadable ? DefaultTable() : m_scores, score).has_value();
}

std::optional<int> HighScores::FindRow(const Table& table, int score) {
    for (int i = 0; i < Rows; ++i)
        if (score >= table[static_cast<std::size_t>(i)].Score)
            return i;
    return std::nullopt;
}

namespace {
void InsertInto(HighScores::Table& t, int row, std::int16_t score) {
    for (int j = HighScores::Rows - 2; j >= row; --j)
        t[static_cast<std::size_t>(j + 1)] = t[static_cast<std::size_t>(j)];
    t[static_cast<std::size_t>(row)] = {HighScores::DefaultName, score};
}

std::string AsStored(std::string_view utf8) {
    std::string bytes = cp1251::FromUtf8(utf8);
    if (bytes.size() > HighScores::NameBytes)
        bytes.resize(HighScores::NameBytes);
    return cp1251::ToUtf8(bytes);
}
} // namespace

void HighScores::InsertAt(int row, std::int16_t score) {
    InsertInto(m_scores, row, score);
}

std::optional<int> HighScores::Insert(std::int16_t score, ScoreFileStatus* status) {
    const ScoreFileStatus loaded = LoadScores();
    if (status)
        *status = loaded;
    if (!loaded.Ok())
        return std::nullopt;
    const auto row = FindRow(score);
    if (row)
        InsertAt(*row, score);
    return row;
}

void HighScores::SetName(int row, std::string_view utf8) {
    ScoreEntry& e = m_scores[static_cast<std::size_t>(row)];
    e.Name = AsStored(utf8);
    e.Stored.clear(); // typed now: written as typed
}

std::filesystem::path HighScores::NamingLockFile() const {
    std::filesystem::path lock = m_file;
    lock += ".lock";
    return lock;
}

namespace {
// Where row `row` of `written` can stand in `now`, if `now` is `written`
// after programs that know nothing of the naming lock stored scores: each
// inserted above every row of its score with the last row lost, and named
// only the rows it inserted. Such a change keeps the rows it did not insert
// in their order, and every kept row above an inserted one scores higher.
//
// Of the explanations of `now`, those with the fewest inserted rows count:
// each inserted row is another game that ended while this one's player
// typed. When the file was written since, at least one was inserted: a
// program writes only after it inserted a row, and names only a row it
// inserted after reading the file. With one row inserted the explanation is
// unique (a run of equal rows can only have been entered at its top), and a
// row of the same name and score put in the place of this game's, which
// pushed it out, is never taken for it. Only when two or more other games
// end during one name's typing and one of their rows reads exactly as this
// game's row can the name land on that one.
struct Whereabouts {
    unsigned rows = 0; // bit r: the row can be row r of `now`
    bool out = false;  // it can have been pushed out
    int Count() const { return std::popcount(rows) + (out ? 1 : 0); }
};

Whereabouts Find(const HighScores::Table& written, int row, const HighScores::Table& now,
                 bool rewritten) {
    constexpr int Rows = HighScores::Rows;
    std::array<Whereabouts, Rows + 1> byInserts{}; // by the number of rows inserted
    for (unsigned inserted = 0; inserted < (1u << Rows); ++inserted) {
        const int left = Rows - std::popcount(inserted); // rows of `written` still there
        int kept = 0;                                    // of them, met so far
        int at = -1;                                     // where `row` went
        bool fits = true;
        for (int r = 0; r < Rows && fits; ++r) {
            const ScoreEntry& e = now[std::size_t(r)];
            if (inserted & (1u << r)) {
                fits = (kept == 0 || written[std::size_t(kept - 1)].Score > e.Score) &&
                       (kept == left || written[std::size_t(kept)].Score <= e.Score);
                continue;
            }
            fits = e == written[std::size_t(kept)];
            if (kept == row)
                at = r;
            ++kept;
        }
        if (!fits)
            continue;
        Whereabouts& w = byInserts[std::size_t(std::popcount(inserted))];
        if (at >= 0)
            w.rows |= 1u << at;
        else
            w.out = true;
    }
    for (int n = rewritten ? 1 : 0; n <= Rows; ++n)
        if (byInserts[std::size_t(n)].Count() > 0)
            return byInserts[std::size_t(n)];
    return byInserts[0]; // written with nothing inserted: touched, not changed
}
} // namespace

std::optional<int> HighScores::RecordScore(std::int16_t score, ScoreFileStatus* status,
                                           bool* waiting) {
    if (waiting)
        *waiting = false;
    m_naming.reset();
    m_writtenRow = -1;
    auto naming = std::make_unique<ScoreFile>();
    const ScoreFileStatus locked =
        naming->Open(NamingLockFile(), ScoreFile::Mode::ReadWrite,
                     ScoreFileStatus::Kind::WriteFailed, std::chrono::milliseconds(0));
    if (locked.error == EBUSY) {
        if (waiting)
            *waiting = true;
        if (status)
            *status = ScoreFileStatus::Success();
        return std::nullopt;
    }
    // A folder where no lock file can be made (read-only, with a writable
    // score file in it) still takes the score, as the file format alone
    // would; its row is then looked for as after another program's change.
    if (!locked.Ok())
        naming.reset();
    std::optional<int> row;
    Table written;
    const ScoreFileStatus st = Update([&](Table& t) {
        row = FindRow(t, score);
        if (!row)
            return false;
        InsertInto(t, *row, score);
        written = t;
        return true;
    });
    if (status)
        *status = st;
    if (!st.Ok() || !row)
        return std::nullopt;
    m_naming = std::move(naming);
    m_written = written;
    m_writtenRow = *row;
    m_writtenStamp = m_stamp;
    return row;
}

std::optional<int> HighScores::StoreName(std::string_view utf8, ScoreFileStatus* status) {
    std::optional<int> found;
    const ScoreFileStatus st = Update([&](Table& t) {
        if (m_writtenRow < 0)
            return false;
        // Untouched since this game wrote it: no program wrote in between
        // (each write moves the file's stamp on), so the row is where it went.
        // Otherwise only the lock's outsiders can have written.
        if (m_stamp == m_writtenStamp && m_stamp != 0 && t == m_written) {
            found = m_writtenRow;
        } else {
            const Whereabouts at = Find(m_written, m_writtenRow, t, m_stamp != m_writtenStamp);
            if (at.Count() != 1 || at.out)
                return false;
            found = std::countr_zero(at.rows);
        }
        ScoreEntry& e = t[std::size_t(*found)];
        e.Name = AsStored(utf8);
        e.Stored.clear();
        return true;
    });
    m_naming.reset();
    m_writtenRow = -1;
    if (status)
        *status = st;
    return st.Ok() ? found : std::nullopt;
}

std::int32_t HighScores::Total() const {
    std::int32_t sum = 0;
    for (const ScoreEntry& e : m_scores)
        sum += e.Score;
    return sum;
}
