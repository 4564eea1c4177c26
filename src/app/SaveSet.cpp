/*
 * Edits the save record from NAME=VALUE texts and writes it back. The member visitor hands over
 * each member with its real type, and overload resolution then picks the matching parser and the
 * matching wording for errors. Nothing here lists the members by hand. The record passes through
 * load, edit and write in that order, and a failure at one step returns before the next.
 */
#include "app/SaveSet.h"

#include "game/level/SaveFormat.h"
#include "game/level/SaveSystem.h"
#include "platform/services/Storage.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {

// Each overload writes its target only after the whole text has been accepted.
bool parse(const std::string& text, int& to) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return false;
    to = value;
    return true;
}

// strtof would skip leading white space, so that is refused first.
bool parse(const std::string& text, float& to) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an older ERANGE
    // would refuse a good value.
    errno = 0;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
    to = value;
    return true;
}

bool parse(const std::string& text, bool& to) {
    if (text == "true" || text == "1") to = true;
    else if (text == "false" || text == "0") to = false;
    else return false;
    return true;
}

// The argument's value is unused; its type alone selects the text.
const char* expected(int) { return "a whole number from -2147483648 to 2147483647"; }
const char* expected(float) { return "a finite decimal number"; }
const char* expected(bool) { return "true or false"; }

std::string memberNames() {
    std::string names;
    phalanx::SaveData record;
    phalanx::progress::forEachMember(record, [&](const char* name, const auto&) { names += (names.empty() ? "" : ", ") + std::string(name); });
    return names;
}

}  // namespace

std::string applyAssignments(phalanx::SaveData& record, const std::vector<std::string>& assignments) {
    // Edits go to a copy: with "level=4 rankIndex=x" the second fails, and the caller's level
    // keeps its old value. A name given twice takes the last value.
    phalanx::SaveData changed = record;
    for (const std::string& assignment : assignments) {
        // The first '=' splits the text, so a later one belongs to the value. "=4" has no name and
        // is refused.
        const auto equals = assignment.find('=');
        if (equals == std::string::npos || equals == 0) return "'" + assignment + "' is not NAME=VALUE";
        const std::string name = assignment.substr(0, equals), text = assignment.substr(equals + 1);
        bool known = false;
        std::string problem;
        phalanx::progress::forEachMember(changed, [&](const char* member, auto& value) {
            if (name != member) return;
            known = true;
            if (!parse(text, value)) problem = name + " takes " + expected(value) + ", not '" + text + "'";
        });
        if (!known) return "the save has no member '" + name + "'; its members are " + memberNames();
        if (!problem.empty()) return problem;
    }
    record = changed;
    return {};
}

int saveSet(const Options& o, const std::vector<std::string>& assignments) {
    if (!o.dataDir.empty()) px::storage().setDataDir(o.dataDir);
    const std::string file = phalanx::SaveSystem::path();
    phalanx::SaveData record;
    // With no file the default-constructed record is the starting point. A file that exists but
    // fails to load must not take that path, or the write below would replace it with defaults.
    if (px::Storage::exists(file)) {
        auto read = phalanx::SaveSystem::Load();
        if (!read) {
            // Load has logged what is wrong with the file; it stays as it is.
            std::cerr << "phalanx save set: the save file " << file
                      << " cannot be read, so nothing is written; `phalanx save reset` writes a fresh one\n";
            return 1;
        }
        record = *read;
    }
    if (std::string problem = applyAssignments(record, assignments); !problem.empty()) {
        std::cerr << "phalanx save set: " << problem << "; nothing is written\n";
        return 2;
    }
    if (!phalanx::SaveSystem::write(record)) return 1;
    std::cout << phalanx::saveDataToJson(record) << "\n";
    return 0;
}

}  // namespace app
