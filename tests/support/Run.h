#pragma once
// Runs the phalanx executable with arguments and collects its exit status and output.
#include <string>
#include <vector>

namespace test {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

RunResult runPhalanx(const std::vector<std::string>& args);
std::string fixture(const std::string& relative);

}  // namespace test
