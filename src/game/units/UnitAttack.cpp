/*
 * Starts attacks, throws spears and switches hit volumes, keeping no state of its own: the timer
 * writes through references into its caller's variables, and a thrown spear carries its clean-up
 * in its tween's completion callback.
 */
#include "game/units/UnitAttack.h"

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace phalanx::units {

void runAttackTimer(float& timeAttack, float throwTime, bool& hasAttacked, std::initializer_list<px::Ref<px::Animator>> animators) {
    timeAttack += px::time().deltaTime;
    if (timeAttack >= throwTime) {
        for (const auto& animator : animators) animator->setBool("isAttacking", true);
        // The excess over throwTime is dropped: with throwTime 2, a timer at 1.75 that gains 0.5
        // restarts at 0, not at 0.25.
        timeAttack = 0;
        hasAttacked = true;
    } else if (!hasAttacked) {
        for (const auto& animator : animators) animator->setBool("isAttacking", false);
    }
}

px::GameObject& throwSpear(const px::Template& prefab, px::Vec3 from, px::Quat rotation, px::Vec3 target, px::Vec3 throwerForward) {
    px::GameObject& spear = px::instantiate(prefab, from, rotation);
    px::audio().play("SpearThrow");
    // A target at (0, 0, 10) with a thrower facing (0, 0, 1) gives a landing point of (0, -0.055,
    // 10.5).
    const px::Vec3 landing = target + throwerForward * kSpearOvershoot - px::Vec3::up() * kSpearSinkDepth;
    // Each spear clears itself away: a later throw never takes an earlier spear's place here.
    px::Ref<px::GameObject> self(spear);
    px::tweens().jump(spear, landing, kSpearArcHeight, 1, kSpearFlightSeconds).setEase(px::Ease::Linear).onComplete([self] {
        px::GameObject& landed = *self;
        px::tweens().kill(landed);
        px::destroy(landed, kSpearLingerSeconds);
    });
    px::tweens().rotateLocal(spear.child(0), kSpearTipEuler, kSpearFlightSeconds).setEase(px::Ease::Linear);
    return spear;
}

px::Routine showAfter(float seconds, px::Ref<px::GameObject> spear, px::Ref<px::GameObject> secondSpear) {
    co_await px::wait(seconds);
    spear->setActive(true);
    // The second ref is empty by default, for a unit with one spear.
    if (secondSpear) secondSpear->setActive(true);
}

void switchHitVolume(px::GameObject& weapon, bool on) { weapon.getComponent<px::CapsuleCollider>()->setEnabled(on); }

}  // namespace phalanx::units
