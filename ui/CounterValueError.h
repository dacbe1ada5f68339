#pragma once

#include <stdexcept>

// Raised by the counter control for a value outside -99..999.
class CounterValueError : public std::out_of_range {
public:
    static constexpr int ErrorNumber = static_cast<int>(0xFACAFACAu); // -87360822
    CounterValueError() : std::out_of_range("counter value outside -99..999") {}
    int Number() const { return ErrorNumber; }
};
