#pragma once

#include <gtest/gtest.h>

// Starts every test as a first run does, with no board size stored: the
// tests that share one process (the shards under Wine) must not see the
// size an earlier one accepted.
class FreshSettings : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo& test) override;
};
