#pragma once
// Runs the phalanx executable (built beside the tests) with arguments and collects its exit status and
// output; finds the source tree's fixtures from where the tests were built.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace test {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs it in workingDir (the tests' own folder when empty).
RunResult runPhalanx(const std::vector<std::string>& args, const std::string& workingDir = "");

// A headless run that ended well, and the world it left, as its dump shows it.
struct DumpedRun {
    std::string dir;  // its temporary folder; the run's data folder is dir + "/data"
    nlohmann::json dump;
};
// Runs `phalanx --headless` with the arguments, a data folder of its own in a fresh temporary folder
// named after the tag, and a dump written there. A run that fails stops the test with its output; an
// error line in its output fails the test.
DumpedRun runHeadless(const std::string& tag, std::vector<std::string> args);

// The source tree the tests were built from, and a file under its tests/fixtures.
std::string sourceFolder();
std::string fixture(const std::string& relative);

// Sets an environment variable for the scope, or unsets it with no value.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace test
