#include "HighScores.h"

#include "Cp1251.h"
#include "ScoreFile.h"

#include <algorithm>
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
    const auto bytes = Encode(m_scores);
    ScoreFile f;
    ScoreFileStatus st =
        f.Open(m_file, ScoreFile::Mode::ReadWrite, ScoreFileStatus::Kind::WriteFailed, m_lockWait);
    if (st.Ok())
        st = f.WriteStart(bytes.data(), bytes.size());
    if (st.Ok())
        st = f.Close();
    return st;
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

std::string HighScores::Anonymous(int mark) {
    std::string bytes = std::string(std::size_t(mark), ' ') + cp1251::FromUtf8(DefaultName);
    bytes.resize(NameBytes, ' ');
    return bytes;
}

namespace {
bool IsAnonymous(const ScoreEntry& e, std::int16_t score, const std::string& bytes) {
    return e.Score == score && e.Name == HighScores::DefaultName && e.Stored == bytes;
}

// The mark for a new anonymous row of `score`: the count of rows holding
// that score, taken round the five marks, and then the next one no
// anonymous row of that score carries. So the anonymous rows of one score
// never share their bytes, and a game whose row was pushed out meets its
// own mark again only after several more equal scores.
int FreshMark(const HighScores::Table& t, std::int16_t score) {
    static const int Marks =
        int(HighScores::NameBytes - cp1251::FromUtf8(HighScores::DefaultName).size()) + 1;
    int mark = int(std::count_if(t.begin(), t.end(),
                                 [&](const ScoreEntry& e) { return e.Score == score; })) %
               Marks;
    for (int tries = 0; tries < Marks; ++tries, mark = (mark + 1) % Marks) {
        const std::string bytes = HighScores::Anonymous(mark);
        if (std::none_of(t.begin(), t.end(),
                         [&](const ScoreEntry& e) { return IsAnonymous(e, score, bytes); }))
            break;
    }
    return mark;
}
} // namespace

std::optional<int> HighScores::RecordScore(std::int16_t score, ScoreFileStatus* status) {
    std::optional<int> row;
    std::string bytes;
    const ScoreFileStatus st = Update([&](Table& t) {
        row = FindRow(t, score);
        if (!row)
            return false;
        bytes = Anonymous(FreshMark(t, score));
        InsertInto(t, *row, score);
        t[std::size_t(*row)].Stored = bytes;
        return true;
    });
    if (st.Ok() && row)
        m_recorded = bytes;
    if (status)
        *status = st;
    return st.Ok() ? row : std::nullopt;
}

std::optional<int> HighScores::StoreName(int row, std::int16_t score, std::string_view utf8,
                                         ScoreFileStatus* status) {
    std::optional<int> found;
    const ScoreFileStatus st = Update([&](Table& t) {
        // Only higher and newer equal scores come above this game's row,
        // so it is at `row` or below. Two rows with its bytes mean a later
        // equal score came round to its mark: that one is above it.
        for (int r = std::max(row, 0); r < Rows; ++r)
            if (IsAnonymous(t[std::size_t(r)], score, m_recorded))
                found = r;
        if (!found)
            return false;
        ScoreEntry& e = t[std::size_t(*found)];
        e.Name = AsStored(utf8);
        e.Stored.clear();
        return true;
    });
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
