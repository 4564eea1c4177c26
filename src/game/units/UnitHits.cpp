/*
 * Plays the hit effect and ends struck spears; the tip-over runs as a tween on the spear's first
 * child, so that child's tweens are killed apart from the spear's own.
 */
#include "game/units/UnitHits.h"

#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

namespace phalanx::units {

void spawnHitEffect(const px::Template& bloodFx, const px::GameObject& unit) {
    px::audio().play("SwordHit");
    px::instantiate(bloodFx, unit.transform().position() + px::Vec3{0, kHitEffectHeight, 0}, px::Quat::identity());
}

void removeSpear(px::GameObject& spear) {
    px::tweens().kill(spear.child(0));
    px::tweens().kill(spear);
    px::destroy(spear);
}

}  // namespace phalanx::units
