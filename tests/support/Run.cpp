#include "support/Run.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

RunResult runPhalanx(const std::vector<std::string>& args) {
    // fork and exec with an argument vector: nothing goes through a shell.
    int pipefd[2];
    RunResult r;
    if (pipe(pipefd) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        std::vector<char*> argv;
        std::string bin = PHALANX_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    close(pipefd[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) r.output.append(buf.data(), static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

std::string fixture(const std::string& relative) { return std::string(PHALANX_TEST_FIXTURES) + "/" + relative; }

}  // namespace test
