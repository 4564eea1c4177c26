#pragma once
// A pile of shields set out at the start of the level; its shields fly onto the hero's back when he
// walks into it. Besides its shields the pile holds the box on top (its last child, "PandorasBox") and
// a pointer above it ("Arrow"), which are not shields.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <vector>

namespace phalanx {

class ShieldStackHandler : public px::Behaviour {
public:
    // The pile's shields, filled when the level starts.
    std::vector<px::Ref<px::GameObject>> shieldList;

    // Level start: every direct child in child order, except the box and the pointer.
    void start() override;

    static void describe(px::Fields<ShieldStackHandler>& f) { f.field("shieldList", &ShieldStackHandler::shieldList); }
};

}  // namespace phalanx
