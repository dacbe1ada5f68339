#pragma once

#include <string>
#include <sys/types.h>

// A private D-Bus session for one test, as a desktop with a screen reader
// has one. While it lives, programs started from this process find it
// through DBUS_SESSION_BUS_ADDRESS, the bus starts the accessibility bus
// when asked, and Qt programs keep their accessibility on
// (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), so that an AT-SPI client can read
// their windows. It has a runtime folder of its own (XDG_RUNTIME_DIR):
// the accessibility bus's socket is at a fixed place in it, or in the
// user's cache folder without one, so that sessions side by side would
// share one socket and the first to end would take it from the others.
class SessionBus {
public:
    SessionBus();
    ~SessionBus(); // ends the bus and puts the environment back
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool Running() const { return m_pid > 0 && !m_address.empty(); }

private:
    pid_t m_pid = -1;
    std::string m_address;
    std::string m_oldAddress;
    bool m_hadAddress = false;
    std::string m_runtime; // the session's own XDG_RUNTIME_DIR
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
};
