/*
 * Turns option text into either acceptance or a refusal message, and words the refusal for surplus
 * arguments. A CLI11 validator accepts by returning an empty string; other text is the error shown
 * to the user. Whole numbers and both sides of a size go through one strict reader, so they refuse
 * the same things. The size parser serves twice: its validator runs it on scratch variables, and
 * the caller runs it again later to get the numbers.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

// from_chars takes no leading space and, for an unsigned type, no minus sign. Both results matter:
// "12x" parses as 12 but stops before the end, and a number over 64 bits sets the error.
bool readWhole(const std::string& text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

}  // namespace

CLI::Validator wholeNumber(std::uint64_t max) {
    return CLI::Validator(
        [max](std::string& text) {
            std::uint64_t value = 0;
            if (readWhole(text, value) && value <= max) return std::string();
            return "expected a whole number from 0 to " + std::to_string(max) + ", not " + inQuotes(text);
        },
        "0.." + std::to_string(max));
}

CLI::Validator decimal(double max) {
    return CLI::Validator(
        [max](std::string& text) {
            char* end = nullptr;
            // Empty text skips strtod, so end stays null and the next test refuses it.
            const double value = text.empty() ? NAN : std::strtod(text.c_str(), &end);
            // "5s" stops at the s and fails the first test; "1e400" overflows to infinity and
            // fails isfinite.
            if (end == text.c_str() + text.size() && std::isfinite(value) && value >= 0 && value <= max) return std::string();
            return "expected a number from 0 to " + CLI::detail::to_string(max) + ", not " + inQuotes(text);
        },
        "0.." + CLI::detail::to_string(max));
}

CLI::Validator nonEmptyName() {
    return CLI::Validator([](std::string& text) { return text.empty() ? std::string("expected a name, not an empty one") : std::string(); },
                          "");
}

bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t w = 0, h = 0;
    if (!readWhole(text.substr(0, x), w) || !readWhole(text.substr(x + 1), h)) return false;
    // The range is checked in 64 bits, before narrowing: 4294967297 cast straight to a 32-bit int
    // would pass as 1.
    if (w < 1 || h < 1 || w > kMaxScreenSide || h > kMaxScreenSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

CLI::Validator screenSize() {
    return CLI::Validator(
        [](std::string& text) {
            int w = 0, h = 0;
            if (parseSize(text, w, h)) return std::string();
            return "expected WxH in pixels, each from 1 to " + std::to_string(kMaxScreenSide) + ", such as 540x960, not " + inQuotes(text);
        },
        "WxH");
}

int refuseExtras(const CLI::App& tool, const std::vector<std::string>& extras) {
    std::string name = tool.get_name();
    // Stops below the root app, so the name reads "save show" without the root's own name.
    for (const CLI::App* parent = tool.get_parent(); parent && parent->get_parent(); parent = parent->get_parent())
        name = parent->get_name() + " " + name;
    std::string given;
    for (const auto& extra : extras) given += (given.empty() ? "" : " ") + extra;
    std::string takes;
    for (const CLI::Option* option : tool.get_options()) {
        if (option->get_name() == "--help") continue;
        takes += (takes.empty() ? "" : ", ") + option->get_name() + (option->get_type_size() != 0 ? " " + option->get_type_name() : "");
    }
    std::cerr << "phalanx " << name << ": " << inQuotes(given) << " does not apply here; " << name << " takes only " << takes
              << ". The game's options (--seed, --frames, --scene, ...) go without a subcommand: phalanx --help\n";
    return 2;
}

}  // namespace app
