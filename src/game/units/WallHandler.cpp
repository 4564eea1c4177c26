#include "game/units/WallHandler.h"

#include "game/Lookup.h"
#include "game/units/UnitDeath.h"
#include "game/units/UnitHits.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

// The flash pulses towards white and back to the wall's colours: an in-flash of two legs.
constexpr float kFlashLegs = 2;
constexpr float kFlashPeriod = 0;
constexpr int kWoodMaterial = 0;
constexpr int kTipMaterial = 1;

}  // namespace

void WallHandler::start() { gameManager = componentOn<GameManager>("GameManager"); }

void WallHandler::onTriggerEnter(px::Collider& other) {
    px::GameObject& weapon = other.gameObject();
    if (weapon.compareTag("PlayerHit")) {
        units::removeSpear(weapon);
        flash(kSpearFlashSeconds);
        takeHit();
    }
    if (weapon.compareTag("CharacterSword")) {
        flash(kSwordFlashSeconds);
        takeHit();
    }
}

void WallHandler::flash(float seconds) {
    // The materials' colour tweens are the wall's only tweens.
    px::tweens().restart(gameObject());
    px::MeshRenderer& mesh = *gameObject().getComponent<px::MeshRenderer>();
    for (int material : {kWoodMaterial, kTipMaterial})
        px::tweens().color(mesh, px::Color::white(), seconds, material).setEase(px::Ease::InFlash, kFlashLegs, kFlashPeriod);
}

void WallHandler::takeHit() {
    px::audio().play("WallHit");
    WallHealth -= 1;
    if (WallHealth < 1) fall();
}

void WallHandler::fall() {
    px::audio().play("WallFall");
    units::removeFromList(gameManager->wallList, gameObject());
    const px::Vec3 at = transform().position() + px::Vec3{0, kDebrisHeight, 0};
    px::destroy(px::instantiate(wallDebris, at, px::Quat::identity()), kDebrisSeconds);
    // The wall is gone at the end of the frame; until then no other blow that lands in the same
    // step may bring it down a second time.
    for (const auto& volume : gameObject().getComponents<px::Collider>()) volume->setEnabled(false);
    px::destroy(gameObject());
}

}  // namespace phalanx
