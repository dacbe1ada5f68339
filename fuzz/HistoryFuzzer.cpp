// Arbitrary bytes as the history file: read them, and append a game to
// them. Every line read back is exactly a line of the input, re-written
// byte for byte; a line is either read or counted as skipped; an append
// keeps every earlier byte and every earlier game, and adds exactly one.
// An input whose first byte is odd has each later line given its right
// check first, so that the fuzzer reaches the fields behind the check.
#include "Crc32.h"
#include "HistoryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::filesystem::path FuzzFile() {
    static const std::filesystem::path file = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("vorlen-history-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir / "history.txt";
    }();
    return file;
}

std::string ReadAll(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 1)) {
        std::string signedLines;
        for (std::string_view rest = std::string_view(input).substr(1); !rest.empty();) {
            const auto nl = rest.find('\n');
            const std::string_view line = rest.substr(0, nl);
            rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
            char crc[10];
            std::snprintf(crc, sizeof crc, " %08x", unsigned(Crc32(line)));
            signedLines += std::string(line) + crc + '\n';
        }
        input = signedLines;
    }

    // The lines as the reader sees them: up to each '\n', a final '\r' aside.
    std::set<std::string> lines;
    std::size_t nonEmpty = 0;
    for (std::string_view rest = input; !rest.empty();) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty()) {
            ++nonEmpty;
            lines.insert(std::string(line));
        }
    }

    const HistoryFile::Contents c = HistoryFile::Parse(input);
    Check(c.records.size() + c.skipped == nonEmpty, "each line read or skipped");
    for (const GameRecord& r : c.records) {
        Check(lines.count(r.Line()) == 1, "a record is a line of the file, written back the same");
        const auto again = GameRecord::FromLine(r.Line());
        Check(again.record && *again.record == r, "a record reads back");
        Check(r.game.Begun(), "only games begun are recorded");
        Check(r.Ended() == r.game.IsOver(), "the outcome follows the game");
    }

    const auto file = FuzzFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(input.data(), std::streamsize(input.size()));
    }
    const HistoryFile history(file);
    HistoryFile::Contents loaded;
    Check(history.Load(&loaded).Ok(), "a file loads");
    Check(loaded.records == c.records && loaded.skipped == c.skipped, "loading is parsing");
    Check(ReadAll(file) == input, "reading writes nothing");

    GameState g(5, 5);
    g.Place({0, 0});
    const auto added =
        GameRecord::Of(g, int(input.size()), RecordTime{2026, 12, 26, 9, 41, 14, 60});
    Check(history.Append(*added).Ok(), "a writable file appends");
    const std::string after = ReadAll(file);
    Check(after.compare(0, input.size(), input) == 0, "older bytes stay");
    Check(history.Load(&loaded).Ok(), "the appended file loads");
    Check(loaded.records.size() == c.records.size() + 1, "one more game");
    Check(std::equal(c.records.begin(), c.records.end(), loaded.records.begin()),
          "earlier games stay");
    Check(loaded.records.back() == *added, "the new game last");
    Check(loaded.skipped == c.skipped, "no line lost to the append");
    return 0;
}
