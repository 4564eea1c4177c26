#include "platform/content/Resources.h"

#include <algorithm>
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
    byPath_.clear();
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
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw ContentError(file, "", "file not found or unreadable");
    // Read whole into one string of the file's size (no stream buffer in between); a file whose size
    // cannot be told is read as a stream.
    std::string text;
    if (const std::streamoff size = in.tellg(); size >= 0 && in.seekg(0)) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    } else {
        in.clear();
        std::stringstream buf;
        buf << in.rdbuf();
        text = buf.str();
    }
    return parseJson(text, file);
}

namespace {
// How deep arrays and objects nest in JSON text, counted no further than limit + 1.
int nestingOf(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

void Resources::checkNesting(std::string_view text, const std::string& file, const std::string& where) {
    if (nestingOf(text, kMaxJsonDepth) > kMaxJsonDepth)
        throw ContentError(file, where, "arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
}

nlohmann::ordered_json Resources::parseJson(std::string_view text, const std::string& file) {
    checkNesting(text, file);
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The library's message carries the line and column, after its own "[json.exception...] " tag.
        std::string what = e.what();
        if (auto tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
        throw ContentError(file, "", what);
    }
}

}  // namespace px
