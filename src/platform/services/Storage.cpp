/*
 * Picks the data folder on first use and keeps the result until setDataDir clears it, so later
 * environment changes go unnoticed.
 */
#include "platform/services/Storage.h"

#include "platform/services/Log.h"

#include <cstdlib>
#include <filesystem>

namespace px {

namespace {
std::string defaultDataDir() {
    // A variable that is set but empty is skipped like an unset one.
    if (const char* d = std::getenv("PHALANX_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/phalanx";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/phalanx";
    return ".phalanx";
}
}  // namespace

const std::string& Storage::dataDir() {
    if (resolved_.empty()) {
        resolved_ = explicit_.empty() ? defaultDataDir() : explicit_;
        std::error_code ec;
        // The error_code form does not throw on a failed creation; the failure is logged and the
        // path is kept and returned all the same.
        std::filesystem::create_directories(resolved_, ec);
        if (ec) log().error("Cannot create the data folder {}: {}", resolved_, ec.message());
    }
    return resolved_;
}

void Storage::setDataDir(const std::string& dir) {
    explicit_ = dir;
    resolved_.clear();
}

std::string Storage::path(const std::string& name) { return dataDir() + "/" + name; }

bool Storage::exists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

Storage& storage() {
    static Storage s;
    return s;
}

}  // namespace px
