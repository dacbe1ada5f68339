#include "Files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string Record(const std::string& nameBytes, int score) {
    std::string r = nameBytes;
    r.resize(10, ' ');
    r += static_cast<char>(score & 0xFF);
    r += static_cast<char>((score >> 8) & 0xFF);
    return r;
}
