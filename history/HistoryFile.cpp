#include "HistoryFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

ScoreFileStatus HistoryFile::Append(const GameRecord& record,
                                    std::chrono::milliseconds wait) const {
    ScoreFile f;
    if (auto st =
            f.Open(m_file, ScoreFile::Mode::ReadWrite, ScoreFileStatus::Kind::WriteFailed, wait);
        !st.Ok())
        return st;
    std::string line = record.Line() + '\n';
    std::uint64_t size = 0;
    if (auto st = f.Size(&size); !st.Ok())
        return st;
    if (size > 0) {
        unsigned char last = 0;
        std::size_t got = 0;
        if (auto st = f.ReadFrom(size - 1, &last, 1, &got); !st.Ok())
            return st;
        if (got == 1 && last != '\n')
            line.insert(line.begin(), '\n');
    }
    // One write, so that even a reader that takes no lock sees either the
    // whole line or none of it.
    if (auto st = f.Append(reinterpret_cast<const unsigned char*>(line.data()), line.size());
        !st.Ok())
        return st;
    return f.Close();
}

namespace {
// Lines ended in bytes, plus one for an unended last one: room enough.
std::size_t LineCount(std::string_view bytes) {
    std::size_t n = 1;
    if (bytes.empty())
        return n;
    // memchr, not a loop of bytes: the whole file is counted.
    for (const char *p = bytes.data(), *end = p + bytes.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))) != nullptr; ++p)
        ++n;
    return n;
}

// The lines of bytes, which ends after a line's end or at the file's end.
// Room is kept for the records of `roomFor` bytes of lines, when more than
// bytes: guessed from the bytes per line of these, with a margin.
void ParseLines(std::string_view bytes, HistoryFile::Contents& c, std::size_t roomFor = 0) {
    const std::size_t lines = LineCount(bytes);
    c.records.reserve(
        roomFor > bytes.size()
            ? std::size_t(double(lines) / double(bytes.size()) * double(roomFor) * 1.25) + lines
            : lines);
    while (!bytes.empty()) {
        const auto nl = bytes.find('\n');
        const std::string_view line = bytes.substr(0, nl);
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
        if (line.empty() || line == "\r")
            continue; // where a torn line was ended: nothing was lost there
        auto read = GameRecord::FromLine(line);
        if (read.record)
            c.records.push_back(std::move(*read.record));
        else
            ++c.skipped;
    }
}

// Below this a file is read on one thread: starting more costs more.
constexpr std::size_t BytesPerThread = std::size_t(1) << 20;
} // namespace

HistoryFile::Contents HistoryFile::Parse(std::string_view bytes) {
    // A long history is read in parts side by side, each part whole lines,
    // and the parts put back together in order.
    const std::size_t threads = std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 4, bytes.size() / BytesPerThread + 1});
    const std::size_t whole = bytes.size();
    std::vector<std::string_view> parts;
    for (std::size_t i = 0; i < threads && !bytes.empty(); ++i) {
        std::size_t end = i + 1 == threads ? bytes.size() : bytes.size() / (threads - i);
        end = bytes.find('\n', end);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        parts.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end);
    }
    std::vector<Contents> read(parts.size());
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < parts.size(); ++i)
        workers.emplace_back([&, i] { ParseLines(parts[i], read[i]); });
    // The first part's records take the others' after them: its room is
    // for the whole file's (a short guess only costs a move of them all), so
    // that they are not moved again. Room reserved and never used is
    // address space, not memory.
    if (!parts.empty())
        ParseLines(parts[0], read[0], whole);
    for (std::thread& t : workers)
        t.join();
    if (read.empty())
        return {};
    Contents c = std::move(read[0]);
    std::size_t total = c.records.size();
    for (std::size_t i = 1; i < read.size(); ++i)
        total += read[i].records.size();
    c.records.reserve(total);
    for (std::size_t i = 1; i < read.size(); ++i) {
        std::move(read[i].records.begin(), read[i].records.end(), std::back_inserter(c.records));
        c.skipped += read[i].skipped;
    }
    return c;
}

ScoreFileStatus HistoryFile::Load(Contents* out, std::chrono::milliseconds wait) const {
    *out = {};
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, ec)))
        return ScoreFileStatus::Success();
    ScoreFile f;
    if (auto st = f.Open(m_file, ScoreFile::Mode::Read, ScoreFileStatus::Kind::ReadFailed, wait);
        !st.Ok())
        return st;
    std::uint64_t size = 0;
    if (auto st = f.Size(&size); !st.Ok())
        return st;
    if (size > std::uint64_t(std::string().max_size()))
        return {ScoreFileStatus::Kind::ReadFailed, "file too large", EFBIG};
    // Not cleared first: every byte used is read.
    const auto bytes = std::make_unique_for_overwrite<unsigned char[]>(std::size_t(size));
    std::size_t got = 0;
    if (auto st = f.ReadFrom(0, bytes.get(), std::size_t(size), &got); !st.Ok())
        return st;
    if (auto st = f.Close(); !st.Ok())
        return st;
    *out = Parse(std::string_view(reinterpret_cast<const char*>(bytes.get()), got));
    return ScoreFileStatus::Success();
}

ScoreFileStatus HistoryFile::MoveAside(const RecordTime& now, std::filesystem::path* backup) const {
    backup->clear();
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, ec)))
        return ScoreFileStatus::Success();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    const std::string stem = m_file.stem().string() + '-' + stamp;
    const std::string ext = m_file.extension().string();
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        target = m_file.parent_path() / (stem + (n > 1 ? '-' + std::to_string(n) : "") + ext);
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
            break;
        if (n > 1000)
            return {ScoreFileStatus::Kind::WriteFailed, "no free backup name", EEXIST};
    }
    std::filesystem::rename(m_file, target, ec);
    if (ec)
        return {ScoreFileStatus::Kind::WriteFailed, ec.message(), ec.value()};
    *backup = target;
    return ScoreFileStatus::Success();
}
