#pragma once
// Checks of the command line's values, each refusing what it cannot use with a message that says
// what it expects: a value is taken whole or not at all ("540x960junk", "nan" and "-1" are refused).
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Digits only, from 0 to max.
CLI::Validator wholeNumber(std::uint64_t max);
// A finite decimal number from 0 to max.
CLI::Validator decimal(double max);
// A file or folder name that is not empty (an empty one would mean "the default" silently).
CLI::Validator nonEmptyName();

// "WxH" with both from 1 to kMaxScreenSide; false for anything else.
constexpr int kMaxScreenSide = 8192;
bool parseSize(const std::string& text, int& width, int& height);
CLI::Validator screenSize();

// The message for arguments that a tool (save show, save reset, events) does not take: which tool
// takes what, and where the game's own options go. Printed on stderr; returns the exit status.
int refuseExtras(const CLI::App& tool, const std::vector<std::string>& extras);

}  // namespace app
