#include "SessionBus.h"

#include "Program.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

SessionBus::SessionBus() {
    std::string folder = (std::filesystem::temp_directory_path() / "vt-session-XXXXXX").string();
    if (!mkdtemp(folder.data())) // made 0700, as a runtime folder must be
        return;
    m_runtime = folder;
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
        m_hadRuntime = true;
        m_oldRuntime = old;
    }
    // Before the bus starts: the accessibility bus it starts takes its
    // environment.
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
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
}

SessionBus::~SessionBus() {
    if (m_runtime.empty())
        return;
    if (m_hadRuntime)
        setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    if (m_pid > 0) {
        kill(m_pid, SIGTERM); // the accessibility bus it started ends with it
        if (m_hadAddress)
            setenv("DBUS_SESSION_BUS_ADDRESS", m_oldAddress.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    }
    std::error_code ignored; // the accessibility bus may still be taking its socket away
    std::filesystem::remove_all(m_runtime, ignored);
}
