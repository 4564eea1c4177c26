#pragma once
// Runs the phalanx executable (built beside the tests) with arguments and collects its exit status and
// output; finds the source tree's fixtures from where the tests were built.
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
