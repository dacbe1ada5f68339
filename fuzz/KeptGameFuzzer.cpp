// Arbitrary bytes as a kept game's file: decoded without a crash, a hang
// or a read past its end; a file that decodes is exactly what Encode
// writes for the game it gives (so nothing else can pass for one), its
// game is in progress and its clock in range; and a game read with one
// byte changed is refused.
#include "KeptGameFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const KeptGameFile::Read read = KeptGameFile::Decode(input);
    Check(read.game.has_value() == (read.error == KeptGameFile::Error::None),
          "a game exactly when there is no error");
    if (!read.game)
        return 0;
    const KeptGame& k = *read.game;
    Check(k.state.IsRunning(), "only a game in progress");
    Check(k.seconds >= 0 && k.millis >= 0 && k.millis <= 999, "the clock in range");
    Check(k.state.Steps() <= int(k.state.Placements().size()), "steps within the placements");
    Check(KeptGameFile::Encode(k) == input, "one file for one game");
    // The checksum sees every byte: any one changed gives no game.
    for (std::size_t i = 0; i < input.size(); i += 7) {
        std::string changed = input;
        changed[i] = char(changed[i] ^ (1 + (i % 255)));
        Check(!KeptGameFile::Decode(changed).game, "a changed byte is refused");
    }
    return 0;
}
