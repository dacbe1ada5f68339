#pragma once

#include <string>
#include <string_view>

// Windows-1251 <-> UTF-8, one byte per character, through a table of our
// own so that no platform converter is needed.
namespace cp1251 {

// Characters Windows-1251 cannot hold, and malformed UTF-8, become '?'.
std::string FromUtf8(std::string_view utf8);
// Every byte reads as one character: the undefined 0x98 as U+0098, as
// Windows' own converter reads it, so that it encodes back to 0x98.
std::string ToUtf8(std::string_view bytes);

} // namespace cp1251
