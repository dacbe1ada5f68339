#include "KeptGameFile.h"

#include <array>
#include <charconv>
#include <vector>

namespace KeptGameFile {
namespace {

constexpr std::string_view Magic = "vorlen-tisk game ";
constexpr std::string_view SecondsTag = "seconds ";
constexpr std::string_view BoardTag = "board ";
constexpr std::string_view CrcTag = "crc32 ";

Read Damaged(std::string detail) {
    return {std::nullopt, Error::Damaged, std::move(detail)};
}

// Decimal digits, no sign, no leading zero, at most maxDigits of them: the
// whole of text.
bool WholeNumber(std::string_view text, std::size_t maxDigits, long long& n) {
    if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text[0] == '0'))
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return true;
}

std::string Hex8(std::uint32_t v) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4)
        s[std::size_t(i)] = digits[v & 0xF];
    return s;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Encode(const KeptGame& game) {
    std::string s = std::string(Magic) + std::to_string(Version) + '\n';
    s += std::string(SecondsTag) + std::to_string(game.seconds) + ' ' +
         std::to_string(game.millis) + '\n';
    s += std::string(BoardTag) + game.state.Encode() + '\n';
    s += std::string(CrcTag) + Hex8(Crc32(s)) + '\n';
    return s;
}

Read Decode(std::string_view bytes) {
    if (bytes.size() > MaxBytes)
        return Damaged("longer than any kept game");

    // The version first: a newer format may have changed everything after it.
    if (bytes.size() < Magic.size())
        return Magic.substr(0, bytes.size()) == bytes ? Read{std::nullopt, Error::Short, {}}
                                                      : Damaged("not a kept game");
    if (bytes.substr(0, Magic.size()) != Magic)
        return Damaged("not a kept game");
    const std::size_t versionEnd = bytes.find('\n');
    long long version = 0;
    if (versionEnd == std::string_view::npos) {
        const std::string_view digits = bytes.substr(Magic.size());
        if (digits.empty() || WholeNumber(digits, 9, version))
            return {std::nullopt, Error::Short, {}};
        return Damaged("a bad version line");
    }
    if (!WholeNumber(bytes.substr(Magic.size(), versionEnd - Magic.size()), 9, version) ||
        version < 1)
        return Damaged("a bad version line");
    if (version > Version)
        return {std::nullopt, Error::Newer, {}};

    // Four whole lines; a file that stops before the end of the fourth was
    // cut short.
    std::vector<std::string_view> lines;
    std::size_t from = 0;
    while (from < bytes.size()) {
        const std::size_t end = bytes.find('\n', from);
        if (end == std::string_view::npos) {
            if (lines.size() >= 4)
                return Damaged("more than four lines");
            return {std::nullopt, Error::Short, {}};
        }
        lines.push_back(bytes.substr(from, end - from));
        from = end + 1;
    }
    if (lines.size() < 4)
        return {std::nullopt, Error::Short, {}};
    if (lines.size() > 4)
        return Damaged("more than four lines");

    const std::string_view crcLine = lines[3];
    if (crcLine.substr(0, CrcTag.size()) != CrcTag || crcLine.size() != CrcTag.size() + 8)
        return Damaged("a bad checksum line");
    const std::size_t crcAt = bytes.size() - crcLine.size() - 1;
    if (crcLine.substr(CrcTag.size()) != Hex8(Crc32(bytes.substr(0, crcAt))))
        return Damaged("the checksum does not match");

    const std::string_view secondsLine = lines[1];
    if (secondsLine.substr(0, SecondsTag.size()) != SecondsTag)
        return Damaged("a bad clock line");
    const std::string_view clock = secondsLine.substr(SecondsTag.size());
    const std::size_t space = clock.find(' ');
    long long seconds = 0, millis = 0;
    if (space == std::string_view::npos || !WholeNumber(clock.substr(0, space), 9, seconds) ||
        !WholeNumber(clock.substr(space + 1), 3, millis))
        return Damaged("a bad clock line");

    const std::string_view boardLine = lines[2];
    if (boardLine.substr(0, BoardTag.size()) != BoardTag)
        return Damaged("a bad board line");
    GameState::Decoded decoded = GameState::Decode(boardLine.substr(BoardTag.size()));
    if (!decoded.state)
        return Damaged(std::string("the game: ") + GameState::Describe(decoded.error));
    if (!decoded.state->Begun() || decoded.state->IsOver())
        return Damaged("no game in progress");

    KeptGame game{std::move(*decoded.state), int(seconds), int(millis)};
    return {std::move(game), Error::None, {}};
}

} // namespace KeptGameFile
