#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

// Starts every test as a first run does, with no board size stored and an
// empty data folder: the
// tests that share one process (the shards under Wine) must not see the
// size an earlier one accepted.
class FreshSettings : public testing::EmptyTestEventListener {
public:
    // dataFolder is the tests' own, the only one ever emptied.
    explicit FreshSettings(std::filesystem::path dataFolder) : m_data(std::move(dataFolder)) {}
    void OnTestStart(const testing::TestInfo& test) override;

private:
    std::filesystem::path m_data;
};
