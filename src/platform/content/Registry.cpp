/*
 * Keeps the type descriptions that Registry::add builds and finds them by registered name or C++
 * type.
 */
#include "platform/content/Registry.h"

#include <cassert>

namespace px {

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    assert(!byName_.count(info->name) && "component type registered twice");
    const TypeInfo& ref = *info;
    // byName_ owns the description and byType_ only points to it, so the pointer is taken before
    // info is moved away. The move leaves the object where it is, so ref stays valid.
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

std::string Registry::nameOf(const std::type_info& type) const {
    const TypeInfo* info = find(std::type_index(type));
    return info ? info->name : className(type);
}

namespace detail {
std::string registeredName(const std::type_info& type) { return registry().nameOf(type); }
}  // namespace detail

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    // The map is sorted by name, so the list is too.
    for (auto& [name, info] : byName_) out.push_back(info.get());
    return out;
}

}  // namespace px
