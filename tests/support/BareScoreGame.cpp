#include "BareScoreGame.h"

#include "Cp1251.h"
#include "Files.h"

#include <gtest/gtest.h>

namespace {
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}
} // namespace

std::optional<int> BareScoreGame::Add(std::int16_t score) {
    const std::string bytes = ReadBytes(m_file);
    EXPECT_GE(bytes.size(), HighScores::FileBytes) << "the tests give it a whole table";
    for (std::size_t r = 0; r < HighScores::Rows; ++r) {
        const std::string rec = bytes.substr(r * HighScores::RecordBytes, HighScores::RecordBytes);
        m_table[r].Name = cp1251::ToUtf8(Trimmed(rec.substr(0, HighScores::NameBytes)));
        m_table[r].Score = std::int16_t(
            std::uint16_t(std::uint8_t(rec[10]) | (unsigned(std::uint8_t(rec[11])) << 8)));
    }
    m_row = -1;
    for (int i = 0; i < HighScores::Rows && m_row < 0; ++i)
        if (score >= m_table[std::size_t(i)].Score)
            m_row = i;
    if (m_row < 0)
        return std::nullopt;
    for (int j = HighScores::Rows - 2; j >= m_row; --j)
        m_table[std::size_t(j + 1)] = m_table[std::size_t(j)];
    m_table[std::size_t(m_row)] = {"Аноним", score};
    Write();
    return m_row;
}

void BareScoreGame::Name(const std::string& utf8) {
    ASSERT_GE(m_row, 0);
    m_table[std::size_t(m_row)].Name = utf8;
    Write();
}

void BareScoreGame::Write() const {
    std::string bytes;
    for (const ScoreEntry& e : m_table)
        bytes += Record(cp1251::FromUtf8(e.Name), e.Score);
    std::string file = ReadBytes(m_file);
    file.replace(0, bytes.size(), bytes);
    WriteBytes(m_file, file);
}

void BareScoreGame::WaitForTheClock() const {
    const auto written = std::filesystem::last_write_time(m_file);
    const auto probe = m_file.parent_path() / "clock.probe";
    for (;;) {
        WriteBytes(probe, "");
        if (std::filesystem::last_write_time(probe) != written)
            break;
    }
    std::filesystem::remove(probe);
}
