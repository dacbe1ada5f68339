#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started for a test, with its own environment additions and
// working folder; what it prints goes to a log file.
class Program {
public:
    Program(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
            const std::map<std::string, std::string>& env, const std::filesystem::path& log);
    ~Program(); // kills it if still running

    pid_t Pid() const { return m_pid; }
    // Waits up to seconds; the exit code, 128 + signal, or -1 if still running.
    int Wait(double seconds);
    bool Running();

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// Runs a shell command in a UTF-8 locale; its standard output, and its exit
// code in *code.
std::string Shell(const std::string& command, int* code = nullptr);
