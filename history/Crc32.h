#pragma once

#include <cstdint>
#include <string_view>

// The CRC-32 of zip and PNG (polynomial 0xEDB88320, reflected): one line's
// check in the history file.
std::uint32_t Crc32(std::string_view bytes);
