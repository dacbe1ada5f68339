#include "GameRecord.h"

#include "Crc32.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view Version = "1";

const char* OutcomeName(GameRecord::Outcome o) {
    switch (o) {
    case GameRecord::Outcome::Tour:
        return "tour";
    case GameRecord::Outcome::Stuck:
        return "stuck";
    case GameRecord::Outcome::Left:
        break;
    }
    return "left";
}

std::optional<GameRecord::Outcome> OutcomeOf(const GameState& game) {
    if (!game.Begun())
        return std::nullopt;
    if (!game.IsOver())
        return GameRecord::Outcome::Left;
    return game.Result(0)->Tour() ? GameRecord::Outcome::Tour : GameRecord::Outcome::Stuck;
}

// The next field up to a space; text moves past the space.
std::string_view Field(std::string_view& text) {
    const auto sp = text.find(' ');
    const std::string_view f = text.substr(0, sp);
    text.remove_prefix(sp == std::string_view::npos ? text.size() : sp + 1);
    return f;
}

// Decimal digits, no sign, no leading zero, within int.
bool Number(std::string_view f, int& n) {
    if (f.empty() || f.size() > 10 || (f.size() > 1 && f[0] == '0'))
        return false;
    for (char c : f)
        if (c < '0' || c > '9')
            return false;
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    return ec == std::errc() && end == f.data() + f.size();
}

// A score as std::to_string writes an int16: an optional minus, digits.
bool ScoreNumber(std::string_view f, int& n) {
    const bool minus = !f.empty() && f[0] == '-';
    if (minus)
        f.remove_prefix(1);
    if (!Number(f, n) || (minus && n == 0))
        return false;
    if (minus)
        n = -n;
    return true;
}

std::string Hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", unsigned(v));
    return buf;
}

} // namespace

std::optional<GameRecord> GameRecord::Of(const GameState& game, int seconds, RecordTime when) {
    const auto outcome = OutcomeOf(game);
    if (!outcome || seconds < 0)
        return std::nullopt;
    return GameRecord{when, game, seconds, *outcome};
}

std::optional<std::int16_t> GameRecord::Score() const {
    if (const auto r = Result())
        return r->Score();
    return std::nullopt;
}

std::string GameRecord::Line() const {
    const auto score = Score();
    std::string s = std::string(Version) + ' ' + when.Text() + ' ' + OutcomeName(outcome) + ' ' +
                    std::to_string(seconds) + ' ' + (score ? std::to_string(*score) : "-") + ' ' +
                    game.Encode();
    return s + ' ' + Hex8(Crc32(s));
}

GameRecord::Read GameRecord::FromLine(std::string_view line) {
    using E = ReadError;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // The check first: a damaged line says nothing else reliable.
    const auto sp = line.rfind(' ');
    if (sp == std::string_view::npos || line.size() - sp - 1 != 8)
        return {std::nullopt, E::Checksum};
    const std::string_view body = line.substr(0, sp), crc = line.substr(sp + 1);
    std::uint32_t written = 0;
    for (char c : crc) {
        if (c >= '0' && c <= '9')
            written = written << 4 | std::uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            written = written << 4 | std::uint32_t(c - 'a' + 10);
        else
            return {std::nullopt, E::Checksum};
    }
    if (Crc32(body) != written)
        return {std::nullopt, E::Checksum};

    std::string_view rest = body;
    const std::string_view version = Field(rest);
    if (version != Version) {
        int v = 0;
        return {std::nullopt, Number(version, v) ? E::Version : E::Format};
    }
    const auto when = RecordTime::Parse(Field(rest));
    if (!when)
        return {std::nullopt, E::Time};
    const std::string_view outcome = Field(rest), secondsText = Field(rest),
                           scoreText = Field(rest);
    int seconds = 0;
    if ((outcome != "tour" && outcome != "stuck" && outcome != "left") ||
        !Number(secondsText, seconds) || scoreText.empty() || rest.empty())
        return {std::nullopt, E::Format};
    // Records are read by the many thousand and looked at, not played on.
    auto decoded = GameState::Decode(rest, GameState::Room::Placements);
    if (!decoded.state)
        return {std::nullopt, E::Game};
    const auto o = OutcomeOf(*decoded.state);
    if (!o || outcome != OutcomeName(*o))
        return {std::nullopt, E::Outcome};
    GameRecord r{*when, std::move(*decoded.state), seconds, *o};
    const auto score = r.Score();
    int n = 0;
    if (score ? !(ScoreNumber(scoreText, n) && n == *score) : scoreText != "-")
        return {std::nullopt, E::Score};
    return {std::move(r), E::None};
}

const char* GameRecord::Describe(ReadError e) {
    switch (e) {
    case ReadError::None:
        return "no error";
    case ReadError::Checksum:
        return "the line's check does not match";
    case ReadError::Format:
        return "not a history line";
    case ReadError::Version:
        return "written by a newer version";
    case ReadError::Time:
        return "no valid date and time";
    case ReadError::Game:
        return "the game does not decode";
    case ReadError::Outcome:
        return "the outcome does not follow from the game";
    case ReadError::Score:
        return "the score does not follow from the game";
    }
    return "unknown";
}
