#pragma once

#include <filesystem>
#include <string>

// Whole-file helpers for tests; bytes are held in std::string.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// One 12-byte record: name bytes filled with spaces to 10, score LE.
std::string Record(const std::string& nameBytes, int score);
