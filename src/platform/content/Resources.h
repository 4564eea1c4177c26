#pragma once
// Content files by resource path, relative to the assets folder: $PHALANX_ASSETS, else the first folder
// named assets (holding scenes/level.json) beside the executable or above it, else at or above the
// current folder. A path that leaves the folder is refused.
//
// Parsed content (templates, animator controllers, override sets) is kept here, one parse per file for
// the life of the engine, and shared by everything that names it.
#include "platform/content/LoadContext.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace px {

class Resources {
public:
    const std::string& root();
    // Another assets folder; what was parsed from the old one is forgotten.
    void setRoot(const std::string& dir);
    // The file for a resource path and extension ("templates/Shield", ".json"); throws ContentError for a
    // path that is absolute or leaves the assets folder.
    std::string file(std::string_view resourcePath, std::string_view extension = ".json");
    // Reads and parses a JSON file; throws ContentError naming the file (and line and column) when broken.
    static nlohmann::ordered_json readJson(const std::string& file);
    // The most arrays and objects that content may nest; deeper text is refused before it is parsed,
    // since copying, writing and walking the parsed value each recurse once per level.
    static constexpr int kMaxJsonDepth = 256;
    // Parses JSON text from `file`; throws ContentError naming it when the text is broken or nested
    // deeper than kMaxJsonDepth.
    static nlohmann::ordered_json parseJson(std::string_view text, const std::string& file);
    // Throws ContentError naming the file and `where` in it (such as "line 3") when the text nests
    // deeper than kMaxJsonDepth; for readers that parse JSON text of their own.
    static void checkNesting(std::string_view text, const std::string& file, const std::string& where = "");

    // The content of type T parsed from the resource's file: parse(file) the first time, the same data
    // after that. A parse that throws keeps nothing, so the next call tries again.
    template <class T, class Parse>
    std::shared_ptr<const T> parsed(std::string_view resourcePath, Parse&& parse) {
        // A path asked for before is found by its own name, without making the file's name again (every
        // instance of a template asks).
        std::pair<std::type_index, std::string> named{typeid(T), std::string(resourcePath)};
        if (auto seen = byPath_.find(named); seen != byPath_.end()) return std::static_pointer_cast<const T>(seen->second);
        std::pair<std::type_index, std::string> key{typeid(T), file(resourcePath)};
        auto it = parsed_.find(key);
        std::shared_ptr<const T> made =
            it != parsed_.end() ? std::static_pointer_cast<const T>(it->second) : parse(key.second);
        if (it == parsed_.end()) parsed_.emplace(std::move(key), made);
        byPath_.emplace(std::move(named), made);
        return made;
    }
    // How many files are held parsed.
    size_t parsedCount() const { return parsed_.size(); }

private:
    std::string root_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> parsed_;  // by file
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> byPath_;  // by resource path
};

// The current engine's resources.
Resources& resources();

}  // namespace px
