#include "platform/audio/AudioSettings.h"

#include "platform/services/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>

namespace px {

namespace {

// The file's object; nullopt (with the reason) when it exists and is not a JSON object.
std::optional<nlohmann::json> readObject(const std::string& file, std::string* why) {
    std::ifstream in(file);
    if (!in) return nlohmann::json::object();
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        *why = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

}  // namespace

bool readMuted(const std::string& file) {
    std::string why;
    auto j = readObject(file, &why);
    if (j && j->contains("muted") && !(*j)["muted"].is_boolean()) {
        why = "\"muted\" is not true or false";
        j.reset();
    }
    if (!j) {
        log().error("Settings file '{}': {}; sound stays on", file, why);
        return false;
    }
    return j->value("muted", false);
}

void writeMuted(const std::string& file, bool muted) {
    std::string why;
    nlohmann::json j = readObject(file, &why).value_or(nlohmann::json::object());
    j["muted"] = muted;
    // Written beside the file and renamed over it, so a crash mid-write leaves the old one whole.
    const std::string temporary = file + ".tmp";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out) {
            log().error("Cannot write the settings file '{}'", file);
            return;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) log().error("Cannot write the settings file '{}': {}", file, ec.message());
}

}  // namespace px
