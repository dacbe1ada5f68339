#include "Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodeCase {
    const char* name;
    std::string utf8;
    std::string bytes;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp1251Test : public testing::TestWithParam<CodeCase> {};

TEST_P(Cp1251Test, EncodesAndDecodesBothWays) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(cp1251::FromUtf8(c.utf8), c.bytes);
    EXPECT_EQ(cp1251::ToUtf8(c.bytes), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp1251Test,
    testing::Values(CodeCase{"Ascii", "Knight 7!", "Knight 7!"},
                    CodeCase{"Anonymous", "Аноним", "\xC0\xED\xEE\xED\xE8\xEC"},
                    CodeCase{"WholeAlphabetEnds", "АЯаяЁё", "\xC0\xDF\xE0\xFF\xA8\xB8"},
                    CodeCase{"Ukrainian", "ЄєІіЇїҐґ", "\xAA\xBA\xB2\xB3\xAF\xBF\xA5\xB4"},
                    CodeCase{"Punctuation", "№«»—€™", "\xB9\xAB\xBB\x97\x88\x99"},
                    CodeCase{"Serbian", "ЂђЉљЏџ", "\x80\x90\x8A\x9A\x8F\x9F"}),
    [](const testing::TestParamInfo<CodeCase>& i) { return i.param.name; });

TEST(Cp1251, WhatItCannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(cp1251::FromUtf8("漢字é😀"), "????");
    EXPECT_EQ(cp1251::FromUtf8("a\xFF\xC3z"), "a??z");  // malformed UTF-8
    EXPECT_EQ(cp1251::FromUtf8("\xED\xA0\x80"), "???"); // an encoded surrogate
    // The one undefined byte reads as U+0098 and writes back as itself.
    EXPECT_EQ(cp1251::ToUtf8("\x98"), "\xC2\x98");
}

TEST(Cp1251, EveryByteDecodesToOneCharacterThatEncodesBack) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string back = cp1251::FromUtf8(cp1251::ToUtf8(byte));
        EXPECT_EQ(back, byte) << b;
    }
}

} // namespace
