#include "platform/content/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace px {

namespace {

namespace fs = std::filesystem;

// The first folder named assets holding the level scene, in `from` or a folder above it.
std::string assetsAbove(fs::path from) {
    std::error_code ec;
    for (fs::path dir = from; !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "assets" / "scenes" / "level.json", ec)) return (dir / "assets").string();
        if (dir == dir.parent_path()) break;
    }
    return {};
}

// Where the game's content is when no setting says: next to the executable or above it (a build tree
// inside the source tree, an installed game beside its assets), else at or above the current folder.
std::string findAssets() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        if (std::string found = assetsAbove(exe.parent_path()); !found.empty()) return found;
    if (std::string found = assetsAbove(fs::current_path(ec)); !found.empty()) return found;
    return "assets";  // so that the error names the folder it looked for
}

}  // namespace

const std::string& Resources::root() {
    if (root_.empty()) {
        const char* env = std::getenv("PHALANX_ASSETS");
        root_ = env && *env ? env : findAssets();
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
