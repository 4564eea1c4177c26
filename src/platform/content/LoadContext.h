#pragma once
// What a field reader needs while a scene or template is being built: where it is (for error messages),
// how to resolve object paths, and a way to defer reference fields until the whole tree exists.
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace px {

class GameObject;

// Broken content: names the file, the JSON position and the problem.
class ContentError : public std::runtime_error {
public:
    ContentError(const std::string& file, const std::string& where, const std::string& what)
        : std::runtime_error(file + (where.empty() ? "" : " at " + where) + ": " + what) {}
};

class LoadContext;
struct DeferredStep;

class LoadContext {
public:
    std::string file;     // the file being read
    std::string where;    // JSON pointer of the value being read
    GameObject* root = nullptr;  // paths resolve below this object; nullptr means the scene's top level

    [[noreturn]] void fail(const std::string& what) const { throw ContentError(file, where, what); }
    // Runs after the whole tree is built, with this context's file, position and root.
    void defer(std::function<void(LoadContext&)> fn);
    // Resolves "A/B/C" below the root; "" is the root itself (inside a template). Fails on a missing object.
    GameObject& resolve(const std::string& path) const;

    using Deferred = DeferredStep;
    std::vector<DeferredStep>* deferred = nullptr;
};

struct DeferredStep {
    LoadContext context;
    std::function<void(LoadContext&)> fn;
};

inline void LoadContext::defer(std::function<void(LoadContext&)> fn) { deferred->push_back({*this, std::move(fn)}); }

}  // namespace px
