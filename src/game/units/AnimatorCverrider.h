#pragma once
// Swaps a unit's attack animations: a unit passes the override set of its kind (spear or sword
// attack) here, and this replaces its animator's controller with it. Each chariot rider has one.
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

class AnimatorCverrider : public px::Behaviour {
public:
    // The animator it overrides: the one on its own object.
    px::Ref<px::Animator> myAnim;

    // Takes the animator of its own object, unless the content named one.
    void awake() override;

    static void describe(px::Fields<AnimatorCverrider>& f) { f.field("myAnim", &AnimatorCverrider::myAnim); }
};

}  // namespace phalanx
