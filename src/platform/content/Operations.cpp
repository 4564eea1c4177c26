/*
 * Finds operations by name in the type description of a component; operationsOffered asks
 * operationOf about each component and keeps the matches.
 */
#include "platform/content/Operations.h"

namespace px {

const Operation* operationOf(const Behaviour& component, std::string_view operation) {
    std::string_view type, name = operation;
    // Splits at the first dot: "Door.Open" gives type "Door" and name "Open". A plain "Open"
    // leaves type empty, which skips the type check.
    if (auto dot = operation.find('.'); dot != std::string_view::npos) {
        type = operation.substr(0, dot);
        name = operation.substr(dot + 1);
    }
    const TypeInfo* info = component.typeInfo();
    if (!info || (!type.empty() && info->name != type)) return nullptr;
    auto it = info->operations.find(name);
    return it != info->operations.end() ? &it->second : nullptr;
}

std::vector<OfferedOperation> operationsOffered(const GameObject& object, std::string_view operation) {
    std::vector<OfferedOperation> out;
    for (auto& c : object.components())
        if (const Operation* op = operationOf(*c, operation)) out.push_back({Ref<Behaviour>(c.get()), op});
    return out;
}

}  // namespace px
