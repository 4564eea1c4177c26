// The weapon forge's production: shields the hero leaves on the deposit bays become crates of the
// forge's kind, one per cycle, laid out on the crate bays for the soldiers of that kind to fetch.
#include "game/economy/GeneratorHandler.h"

#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

#include <string>

namespace phalanx {

void GeneratorHandler::awake() {
    px::GameObject& crateBays = gameObject().child(1);
    px::GameObject& depositBays = gameObject().child(0).child(1);
    // The crate bays set the loop's length, so both deposit bays are listed only when there are at
    // least two crate bays.
    const int bays = static_cast<int>(crateBays.children().size());
    for (int i = 0; i < bays; ++i) {
        if (i < kDepositBayCount) depositBayList.emplace_back(depositBays.child(i));
        weaponBayList.emplace_back(crateBays.child(i));
    }
}

void GeneratorHandler::update() { resourceTxt->text = std::to_string(resourceCount) + " /" + std::to_string(kDepositLimit); }

px::Vec3 GeneratorHandler::crateSlot(int w, float layerHeight) const {
    const px::Vec3 bay = weaponBayList.at(static_cast<size_t>(w % kCrateBayCount))->transform().position();
    // Integer division gives the layer: w = 17 lands on bay 2, one layer up, 0.7 higher at the
    // default spacing.
    return bay + px::Vec3{0, layerHeight * static_cast<float>(w / kCrateBayCount), 0};
}

px::Vec3 GeneratorHandler::depositSlot(int k) const {
    const px::Vec3 bay = depositBayList.at(static_cast<size_t>(k % kDepositBayCount))->transform().position();
    // For k = 5 this is bay 1, two layers up, so 0.2 above the marker.
    return bay + px::Vec3{0, kDepositLayerHeight * static_cast<float>(k / kDepositBayCount), 0};
}

px::Routine GeneratorHandler::spawnResource() {
    for (;;) {
        px::log().info("Called!");
        while (isPaused) co_await px::wait(kPauseRetrySeconds);
        // The tag is looked at again every frame, and continue goes back through the pause check
        // first.
        if (!gameObject().compareTag("Generator")) {
            co_await px::nextFrame();
            continue;
        }
        if (resourceCount > 0) forgeOne();
        // The crate is already made at this point, so a pause set during the wait only holds the
        // next one. An empty forge sits through the same two seconds before it looks again.
        co_await px::wait(kConversionSeconds);
        smokeFx->stop();
        flameFx->stop();
    }
}

// Needs at least one waiting shield: back() and pop_back() below rely on resourceCount matching
// the list's length.
void GeneratorHandler::forgeOne() {
    smokeFx->play();
    flameFx->play();

    const bool spear = currentType == generatorType::spear;
    px::GameObject& crate = px::instantiate(weaponOb, refOb->transform().position(), px::Quat::identity());
    auto icon = crate.child(0).child(0).getComponent<px::SpriteRenderer>();
    if (!icon) throw px::MissingReference(crate.child(0).child(0).path() + " has no sprite to show the crate's weapon");
    icon->sprite = spear ? spearSprite : swordSprite;
    crate.tag = spear ? "SpearCrate" : "SwordCrate";
    crate.transform().rotate({0, -90, 0});

    // The slot is read before weaponCount goes up, so the first crate takes slot 0.
    const px::Vec3 slot = crateSlot(weaponCount);
    px::GameObject& shield = *currentResources.back();
    shield.transform().setParent(nullptr);
    px::tweens().jump(crate, slot, kCrateJumpPower, 1, kCrateJumpSeconds).setEase(px::Ease::Linear);
    currentweapon.emplace_back(crate);
    ++weaponCount;

    currentResources.pop_back();
    --resourceCount;
    // Ends any tween still moving the shield before the object it moves is destroyed.
    px::tweens().kill(shield);
    px::destroy(shield);
}

void GeneratorHandler::StartProduction() { startRoutine(spawnResource()); }

// Uses up no shield, yet the crate counts towards weaponCount, so crates from forgeOne continue
// after it in the same slot sequence.
void GeneratorHandler::spawnweaponOb(int /*count*/) {
    px::GameObject& crate = px::instantiate(weaponOb, transform().position(), px::Quat::identity());
    px::tweens().move(crate, crateSlot(weaponCount, kSlidCrateLayerHeight), kCrateSlideSeconds).setEase(px::Ease::Linear);
    currentweapon.emplace_back(crate);
    ++weaponCount;
}

}  // namespace phalanx
