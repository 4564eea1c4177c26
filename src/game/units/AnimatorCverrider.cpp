/*
 * Puts override sets on the animator that awake settles, so awake must run before
 * setAttackAnimation.
 */
#include "game/units/AnimatorCverrider.h"

namespace phalanx {

void AnimatorCverrider::awake() {
    if (!myAnim) myAnim = gameObject().getComponent<px::Animator>();
}

void AnimatorCverrider::setAttackAnimation(const px::AnimatorOverride& overrideController) { myAnim->setOverride(overrideController); }

}  // namespace phalanx
