#pragma once

#include "KeptGame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bytes of a kept game's file: four lines of ASCII text, each ended by
// "\n",
//
//   vorlen-tisk game 1
//   seconds 45 250
//   board 5x5 2 -u 0,0 1,2 2,4
//   crc32 0a1b2c3d
//
// the format's version; the clock (whole seconds, then the milliseconds of
// the next second already gone); the game as GameState::Encode writes it;
// and the CRC-32 (IEEE 802.3, lower-case hexadecimal) of every byte before
// its line. Only a game that has begun and is not over is kept.
namespace KeptGameFile {

constexpr int Version = 1;
// No kept game is longer (16 x 16 placements of at most "15,15"); a longer
// file is not read beyond this.
constexpr std::size_t MaxBytes = 4096;

enum class Error {
    None,
    Short,   // ends before its checksum line does: cut short
    Damaged, // anything else that is not a kept game, or a checksum that does not match
    Newer,   // written by a newer version of the format
};

struct Read {
    std::optional<KeptGame> game;
    Error error = Error::None;
    std::string detail; // for Damaged: what was wrong, in English, for a log
};

std::string Encode(const KeptGame& game);
// Checks the whole text before it makes a game: a bad text gives its error
// and no game. A version line naming a newer version is Newer whatever
// follows it.
Read Decode(std::string_view bytes);

std::uint32_t Crc32(std::string_view bytes);

} // namespace KeptGameFile
