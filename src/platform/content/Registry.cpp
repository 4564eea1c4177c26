#include "platform/content/Registry.h"

#include <cassert>

namespace px {

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    assert(!byName_.count(info->name) && "component type registered twice");
    const TypeInfo& ref = *info;
    byType_[info->type] = info.get();
    byName_[info->name] = std::move(info);
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

bool Registry::invoke(GameObject& object, std::string_view operation, const Json& argument) const {
    std::string_view type, name = operation;
    if (auto dot = operation.find('.'); dot != std::string_view::npos) {
        type = operation.substr(0, dot);
        name = operation.substr(dot + 1);
    }
    for (auto& c : object.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || (!type.empty() && info->name != type)) continue;
        auto it = info->operations.find(name);
        if (it == info->operations.end()) continue;
        it->second(*c, argument);
        return true;
    }
    return false;
}

}  // namespace px
