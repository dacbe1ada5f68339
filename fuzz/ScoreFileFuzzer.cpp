// Arbitrary bytes as "hs.dat": load, query, record a score and name it
// with the same bytes, and load again. The table always has five rows of
// names of at most 10 characters, what was saved loads back, and every row
// the game did not touch keeps its bytes.
#include "Cp1251.h"
#include "HighScores.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path FuzzFile() {
    static const std::filesystem::path file = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("vorlen-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir / "hs.dat";
    }();
    return file;
}

std::string ReadAll(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t CodePoints(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void CheckTable(const HighScores& t, bool justLoaded) {
    Check(t.Scores().size() == HighScores::Rows, "five rows");
    for (const ScoreEntry& e : t.Scores()) {
        Check(CodePoints(e.Name) <= HighScores::NameBytes, "name of at most 10 characters");
        Check(cp1251::FromUtf8(e.Name).size() <= HighScores::NameBytes, "name of at most 10 bytes");
        Check(!justLoaded || e.Name.empty() || (e.Name.front() != ' ' && e.Name.back() != ' '),
              "loaded names are trimmed");
    }
}

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = FuzzFile();
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), std::streamsize(input.size()));
    }

    HighScores table(file);
    Check(table.LoadScores().Ok(), "a readable file loads");
    CheckTable(table, true);
    if (size == 0)
        Check(table.Scores() == HighScores::DefaultTable(), "empty file gets the default table");
    if (size > 0)
        Check(ReadAll(file) == input, "reading a non-empty file never writes it");

    const std::int16_t score =
        size >= 2 ? std::int16_t(data[0] | (data[1] << 8)) : std::int16_t(size);
    const bool qualifies = table.IsHighScore(score);
    ScoreFileStatus st;
    const auto row = table.RecordScore(score, &st);
    Check(st.Ok(), "a writable file records");
    Check(qualifies == row.has_value(), "IsHighScore agrees with RecordScore");
    const auto recordOf = [](const std::string& bytes, std::size_t r) {
        return bytes.substr(r * HighScores::RecordBytes, HighScores::RecordBytes);
    };
    if (row) {
        const auto at = std::size_t(*row);
        const std::string recorded = ReadAll(file);
        const std::string named = input.substr(size / 2, 16); // any bytes, even broken UTF-8
        Check(table.StoreName(named, &st) == row && st.Ok(), "the row is named");
        const std::string renamed = ReadAll(file);
        // Rows above the new one stay, rows below move down one, unchanged.
        if (size >= HighScores::FileBytes) {
            for (std::size_t r = 0; r < HighScores::Rows; ++r) {
                if (r < at)
                    Check(recordOf(renamed, r) == recordOf(input, r),
                          "rows above keep their bytes");
                if (r > at)
                    Check(recordOf(renamed, r) == recordOf(input, r - 1),
                          "rows below keep their bytes");
            }
        }
        for (std::size_t r = 0; r < HighScores::Rows; ++r)
            if (r != at)
                Check(recordOf(renamed, r) == recordOf(recorded, r), "naming touches one row");
    } else if (size > 0) {
        Check(ReadAll(file) == input, "a score that enters no row writes nothing");
    }
    CheckTable(table, false);

    const std::string written = ReadAll(file);
    Check(!row || written.size() == std::max<std::size_t>(size, HighScores::FileBytes),
          "never shortened");
    if (!row)
        return 0;
    if (size > HighScores::FileBytes)
        Check(written.substr(HighScores::FileBytes) == input.substr(HighScores::FileBytes),
              "the tail stays");

    HighScores again(file);
    Check(again.LoadScores().Ok(), "the saved file loads");
    CheckTable(again, true);
    for (std::size_t i = 0; i < HighScores::Rows; ++i) {
        Check(again.Scores()[i].Score == table.Scores()[i].Score, "scores load back");
        Check(again.Scores()[i].Name == Trim(table.Scores()[i].Name), "names load back");
    }
    return 0;
}
