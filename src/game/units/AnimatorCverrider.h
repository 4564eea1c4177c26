#pragma once
// Swaps a unit's attack animations: a unit passes the override set of its kind (spear or sword
// attack) here, and this replaces its animator's controller with it. Each chariot rider has one.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class AnimatorCverrider : public px::Behaviour {
public:
    // The object whose animator is overridden (its own object), until animator references exist.
    px::Ref<px::GameObject> myAnim;

    static void describe(px::Fields<AnimatorCverrider>& f) { f.field("myAnim", &AnimatorCverrider::myAnim); }
};

}  // namespace phalanx
