#include "SessionBus.h"

#include "Program.h"

#include <csignal>
#include <cstdlib>
#include <sstream>

SessionBus::SessionBus() {
    // --fork returns once the bus listens; it prints its address, then its
    // process id.
    std::istringstream out(
        Shell("dbus-daemon --session --fork --nosyslog --print-address=1 --print-pid=1"));
    long pid = 0;
    if (!(std::getline(out, m_address) && out >> pid) || m_address.empty())
        return;
    m_pid = pid_t(pid);
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        m_hadAddress = true;
        m_oldAddress = old;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
    setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
    // The accessibility bus started before any program asks for it, so
    // that the game and a client reading it never start it together: a
    // message box shown at the game's start was twice in some twenty full
    // runs left unread for the whole wait, the last client ended by
    // libatspi's fatal "Couldn't connect to accessibility bus".
    Shell("gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus "
          "--method org.a11y.Bus.GetAddress >/dev/null 2>&1");
}

SessionBus::~SessionBus() {
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM); // the accessibility bus it started ends with it
    if (m_hadAddress)
        setenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress.c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
}
