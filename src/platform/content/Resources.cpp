#include "platform/content/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef PHALANX_SOURCE_ASSETS
#define PHALANX_SOURCE_ASSETS "assets"
#endif

namespace px {

const std::string& Resources::root() {
    if (root_.empty()) {
        const char* env = std::getenv("PHALANX_ASSETS");
        root_ = env && *env ? env : PHALANX_SOURCE_ASSETS;
    }
    return root_;
}

void Resources::setRoot(const std::string& dir) {
    root_ = dir;
    parsed_.clear();
}

std::string Resources::file(std::string_view resourcePath, std::string_view extension) {
    std::filesystem::path rel(resourcePath);
    if (resourcePath.empty() || rel.is_absolute() || rel.has_root_name())
        throw ContentError(std::string(resourcePath), "", "a resource path must be relative to the assets folder");
    for (const auto& part : rel.lexically_normal())
        if (part == "..") throw ContentError(std::string(resourcePath), "", "a resource path may not leave the assets folder");
    return (std::filesystem::path(root()) / rel).string() + std::string(extension);
}

nlohmann::ordered_json Resources::readJson(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file, "", "file not found or unreadable");
    std::stringstream buf;
    buf << in.rdbuf();
    try {
        return nlohmann::ordered_json::parse(buf.str());
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the line and column.
        std::string what = e.what();
        auto pos = what.find("parse error");
        throw ContentError(file, "", pos == std::string::npos ? what : what.substr(pos));
    }
}

}  // namespace px
