#include "HighScores.h"

#include "Cp1251.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

const char* const HighScores::DefaultName = "Аноним";

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::FILE* Open(const std::filesystem::path& file, const char* mode) {
    return std::fopen(file.string().c_str(), mode);
}

ScoreFileStatus Failure(ScoreFileStatus::Kind kind, int error) {
    if (error == 0)
        error = EIO;
    return {kind, std::generic_category().message(error), error};
}

std::string Trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

} // namespace

HighScores::Table HighScores::DefaultTable() {
    return {{{"Конь Огонь", 5}, {"Слон", 4}, {"Ладья", 3}, {"Ферзь", 2}, {"Пешка", 1}}};
}

HighScores::HighScores(std::filesystem::path file)
    : m_file(std::move(file)), m_scores(DefaultTable()) {}

ScoreFileStatus HighScores::LoadScores() {
    errno = 0;
    FilePtr f(Open(m_file, "rb"));
    if (!f) {
        if (errno == ENOENT)
            return NewScores(); // creates it
        return Failure(ScoreFileStatus::Kind::ReadFailed, errno);
    }
    unsigned char buf[FileBytes];
    std::size_t n = 0;
    while (n < FileBytes) {
        const std::size_t got = std::fread(buf + n, 1, FileBytes - n, f.get());
        if (got == 0)
            break;
        n += got;
    }
    if (std::ferror(f.get()))
        return Failure(ScoreFileStatus::Kind::ReadFailed, errno);
    f.reset();
    if (n == 0)
        return NewScores();

    // Only a completely read file replaces the table in memory.
    Table table = DefaultTable();
    for (std::size_t r = 0; r < Rows && (r + 1) * RecordBytes <= n; ++r) {
        const unsigned char* rec = buf + r * RecordBytes;
        const std::string_view name(reinterpret_cast<const char*>(rec), NameBytes);
        table[r].Name = cp1251::ToUtf8(Trimmed(name));
        table[r].Score = static_cast<std::int16_t>(static_cast<std::uint16_t>(
            rec[NameBytes] | (static_cast<unsigned>(rec[NameBytes + 1]) << 8)));
    }
    m_scores = std::move(table);
    return ScoreFileStatus::Success();
}

std::array<unsigned char, HighScores::FileBytes> HighScores::Encode(const Table& table) {
    std::array<unsigned char, FileBytes> bytes{};
    for (std::size_t r = 0; r < Rows; ++r) {
        unsigned char* rec = bytes.data() + r * RecordBytes;
        std::string name = cp1251::FromUtf8(table[r].Name);
        name.resize(NameBytes, ' ');
        for (std::size_t k = 0; k < NameBytes; ++k)
            rec[k] = static_cast<unsigned char>(name[k]);
        const auto score = static_cast<std::uint16_t>(table[r].Score);
        rec[NameBytes] = static_cast<unsigned char>(score & 0xFF);
        rec[NameBytes + 1] = static_cast<unsigned char>(score >> 8);
    }
    return bytes;
}

ScoreFileStatus HighScores::SaveScores() {
    const auto bytes = Encode(m_scores);
    errno = 0;
    // In place, so that anything past the 60 bytes stays.
    FilePtr f(Open(m_file, "r+b"));
    if (!f && errno == ENOENT)
        f.reset(Open(m_file, "wb"));
    if (!f)
        return Failure(ScoreFileStatus::Kind::WriteFailed, errno);
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() ||
        std::fflush(f.get()) != 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, errno);
    if (std::fclose(f.release()) != 0)
        return Failure(ScoreFileStatus::Kind::WriteFailed, errno);
    return ScoreFileStatus::Success();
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

void HighScores::InsertAt(int row, std::int16_t score) {
    for (int j = Rows - 2; j >= row; --j)
        m_scores[static_cast<std::size_t>(j + 1)] = m_scores[static_cast<std::size_t>(j)];
    m_scores[static_cast<std::size_t>(row)] = {DefaultName, score};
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
    std::string bytes = cp1251::FromUtf8(utf8);
    if (bytes.size() > NameBytes)
        bytes.resize(NameBytes);
    m_scores[static_cast<std::size_t>(row)].Name = cp1251::ToUtf8(bytes);
}

std::int32_t HighScores::Total() const {
    std::int32_t sum = 0;
    for (const ScoreEntry& e : m_scores)
        sum += e.Score;
    return sum;
}
