#include "game/units/AnimatorCverrider.h"

namespace phalanx {

void AnimatorCverrider::awake() {
    if (!myAnim) myAnim = gameObject().getComponent<px::Animator>();
}

}  // namespace phalanx
