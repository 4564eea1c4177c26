#pragma once
// Swaps a unit's attack animations. Every unit kind keeps its attack sets in overrideControllers
// (0 the spear attack, 1 the sword attack) and its SetAttack(value) passes entry `value` here, which
// plays that set's clips on the unit's animator in place of the controller's own. Each chariot rider
// has one of these.
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

namespace phalanx {

namespace units {
// Entries of every unit's overrideControllers: the spear attack set and the sword attack set.
constexpr int kSpearAttackSet = 0;
constexpr int kSwordAttackSet = 1;
}  // namespace units

class AnimatorCverrider : public px::Behaviour {
public:
    // The animator it overrides: the one on its own object.
    px::Ref<px::Animator> myAnim;

    // Takes the animator of its own object, unless the content named one, as soon as it is created,
    // so that a barracks can set the attack set of the unit it has just made.
    void awake() override;

    // Plays the clips of the given override set on myAnim (the spear or the sword attack).
    void setAttackAnimation(const px::AnimatorOverride& overrideController);

    static void describe(px::Fields<AnimatorCverrider>& f) { f.field("myAnim", &AnimatorCverrider::myAnim); }
};

}  // namespace phalanx
