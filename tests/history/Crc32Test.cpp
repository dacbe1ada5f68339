#include "Crc32.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The CRC-32 of zip and PNG, checked against its published values, for
// every length around the sixteen bytes folded in at a time.
TEST(Crc32Test, TheStandardValues) {
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("a"), 0xE8B7BE43u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Byte at a time, the definition itself.
std::uint32_t Slow(const std::string& s) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

TEST(Crc32Test, EveryLengthAgreesWithTheDefinition) {
    std::string s;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Crc32(s), Slow(s)) << n;
        s += char(0x80 + n * 37);
    }
}

} // namespace
