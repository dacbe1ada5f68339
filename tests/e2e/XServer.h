#pragma once

#include <string>
#include <sys/types.h>

// A private Xvfb for one test suite, on the first free display number.
class XServer {
public:
    // width x height pixels, 24 bits.
    XServer(int width = 1024, int height = 768);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return m_pid > 0 && !m_display.empty(); }
    const std::string& Display() const { return m_display; } // ":N"

private:
    pid_t m_pid = -1;
    std::string m_display;
};
