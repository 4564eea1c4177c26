#pragma once
// Content files by resource path, relative to the assets folder ($PHALANX_ASSETS, else the source tree's
// assets/). A path that leaves the folder is refused.
#include "platform/content/LoadContext.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace px {

class Resources {
public:
    const std::string& root();
    void setRoot(const std::string& dir);
    // The file for a resource path and extension ("templates/Shield", ".json"); throws ContentError for a
    // path that is absolute or leaves the assets folder.
    std::string file(std::string_view resourcePath, std::string_view extension = ".json");
    // Reads and parses a JSON file; throws ContentError naming the file (and line and column) when broken.
    static nlohmann::ordered_json readJson(const std::string& file);

private:
    std::string root_;
};

Resources& resources();

}  // namespace px
