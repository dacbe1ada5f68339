#include "Program.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

Program::Program(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                 const std::map<std::string, std::string>& env, const std::filesystem::path& log) {
    m_pid = fork();
    if (m_pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (chdir(workDir.c_str()) != 0)
            _exit(126);
        for (const auto& [k, v] : env)
            setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
}

Program::~Program() {
    if (Running()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

bool Program::Running() {
    return Wait(0) == -1;
}

int Program::Wait(double seconds) {
    if (m_pid <= 0)
        return 127;
    if (m_status >= 0)
        return m_status;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int st = 0;
        if (waitpid(m_pid, &st, WNOHANG) == m_pid) {
            m_status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return m_status;
        }
        if (std::chrono::steady_clock::now() >= until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string Shell(const std::string& command, int* code) {
    std::string out;
    // xdotool matches window names as regular expressions in the locale's
    // encoding: with none set (a fresh system) Cyrillic names never match.
    const std::string inUtf8 = "LC_ALL=C.UTF-8; export LC_ALL; " + command;
    FILE* p = popen(inUtf8.c_str(), "r");
    if (!p) {
        if (code)
            *code = -1;
        return out;
    }
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int st = pclose(p);
    if (code)
        *code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}
