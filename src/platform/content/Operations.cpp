#include "platform/content/Operations.h"

namespace px {

std::vector<OfferedOperation> operationsOffered(const GameObject& object, std::string_view operation) {
    std::string_view type, name = operation;
    if (auto dot = operation.find('.'); dot != std::string_view::npos) {
        type = operation.substr(0, dot);
        name = operation.substr(dot + 1);
    }
    std::vector<OfferedOperation> out;
    for (auto& c : object.components()) {
        const TypeInfo* info = c->typeInfo();
        if (!info || (!type.empty() && info->name != type)) continue;
        if (auto it = info->operations.find(name); it != info->operations.end()) out.push_back({Ref<Behaviour>(c.get()), &it->second});
    }
    return out;
}

}  // namespace px
