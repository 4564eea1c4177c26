/*
 * Runs the game as a child process and gathers what it printed and how it ended. runPhalanx does
 * the forking and reading; runHeadless builds on it, adding a fresh folder and parsing the dump
 * left there. Fixtures are found by climbing from the test executable's folder, so the current
 * directory does not matter unless that search fails.
 */
#include "support/Run.h"

#include "support/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {
namespace fs = std::filesystem;

// The folder of the running test executable; the game's executable is built beside it.
fs::path buildFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
}  // namespace

std::string sourceFolder() {
    static const std::string found = [] {
        // The root folder is its own parent, which ends the climb.
        for (fs::path dir = buildFolder(); !dir.empty() && dir != dir.parent_path(); dir = dir.parent_path())
            if (fs::exists(dir / "tests" / "fixtures") && fs::exists(dir / "assets")) return dir.string();
        return std::string(".");
    }();
    return found;
}

RunResult runPhalanx(const std::vector<std::string>& args, const std::string& workingDir) {
    // fork and exec with an argument vector: nothing goes through a shell.
    int pipefd[2];
    RunResult r;
    const std::string bin = (buildFolder() / "phalanx").string();
    // The status stays -1 when no pipe could be made.
    if (pipe(pipefd) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // test process.
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        std::string program = bin;
        argv.push_back(program.data());
        // execv wants writable char pointers, so the arguments are copied; the copies must live
        // until the call.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(pipefd[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) r.output.append(buf.data(), static_cast<size_t>(n));
    close(pipefd[0]);
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    // Death by a signal is reported as a shell does, so signal 11 gives 139.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

DumpedRun runHeadless(const std::string& tag, std::vector<std::string> args) {
    DumpedRun run{tempDir(tag), {}};
    args.insert(args.begin(), "--headless");
    args.insert(args.end(), {"--data-dir", run.dir + "/data", "--dump", run.dir + "/dump.json"});
    const RunResult result = runPhalanx(args);
    // Throws because without a good run there may be no dump to parse.
    if (result.status != 0)
        throw std::runtime_error("phalanx exited with " + std::to_string(result.status) + ":\n" + result.output);
    EXPECT_EQ(result.output.find("[error]"), std::string::npos) << result.output;
    run.dump = nlohmann::json::parse(readFile(run.dir + "/dump.json"));
    return run;
}

std::string fixture(const std::string& relative) { return sourceFolder() + "/tests/fixtures/" + relative; }

ScopedEnvironment::ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string before the change, since setenv may invalidate the pointer. The name is
    // kept as a bare pointer and must outlive this object.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
}

}  // namespace test
