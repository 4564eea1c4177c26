#pragma once
// Operations called by name, as buttons and clip events do. "Type.Name" reaches the components of that
// registered type only, a plain "Name" every component whose type offers it. One lookup serves both
// callers: a button calls the first component that offers the operation, a clip event every one.
#include "platform/content/Registry.h"

#include <string_view>
#include <vector>

namespace px {

struct OfferedOperation {
    Ref<Behaviour> component;
    const Operation* operation = nullptr;
    // Runs it on its component with the argument a button or caller gives (null for none); a missing or
    // mistyped argument throws ContentError. Call it inside the guard.
    void operator()(const Json& argument = nullptr) const { (*operation)(*component, argument); }
};

// The operation the component offers under this name, or nullptr.
const Operation* operationOf(const Behaviour& component, std::string_view operation);

// The object's components that offer the operation, in component order.
std::vector<OfferedOperation> operationsOffered(const GameObject& object, std::string_view operation);

}  // namespace px
