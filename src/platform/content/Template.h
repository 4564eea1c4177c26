#pragma once
// A template: an object tree described in a JSON file under assets/, named by its resource path
// ("templates/Shield" is assets/templates/Shield.json). Instantiate with px::instantiate.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace px {

struct TemplateData {
    std::string file;                 // full path, for error messages
    nlohmann::ordered_json root;      // the object description
};

class Template {
public:
    Template() = default;
    explicit Template(std::string resourcePath) : path_(std::move(resourcePath)) {}
    const std::string& path() const { return path_; }
    explicit operator bool() const { return !path_.empty(); }
    bool operator==(const Template& o) const { return path_ == o.path_; }
    // Parsed data (read on first use and kept by the engine's resources); throws ContentError when the
    // file is broken.
    std::shared_ptr<const TemplateData> data() const;

private:
    std::string path_;
};

}  // namespace px
