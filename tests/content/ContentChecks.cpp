/*
 * Answers yes-or-no questions about sprite names, components and ancestry for the content tests,
 * and walks object trees. It keeps no state: the answers come from the resources folder, the type
 * registry and the objects passed in.
 */
#include "content/ContentChecks.h"

#include "platform/content/Registry.h"
#include "platform/content/Resources.h"

#include <filesystem>

namespace test {

bool knownSprite(const std::string& name) {
    for (const char* builtIn : {"", "white", "circle", "ring", "softCircle", "rounded"})
        if (name == builtIn) return true;
    return std::filesystem::exists(px::resources().root() + "/sprites/" + name + ".png");
}

bool carries(const px::GameObject& o, const std::string& type) {
    const px::TypeInfo* info = px::registry().find(type);
    // An unregistered name gives false rather than an error, so a misspelt type reads as not
    // carried.
    if (!info) return false;
    for (auto& c : o.components())
        if (c->typeInfo() == info) return true;
    return false;
}

bool within(const px::GameObject* o, const px::GameObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

void forTree(px::GameObject& root, const std::function<void(px::GameObject&)>& fn) {
    fn(root);
    for (auto* c : root.children()) forTree(*c, fn);
}

}  // namespace test
