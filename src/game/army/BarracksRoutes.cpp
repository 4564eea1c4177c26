// The walk of each new unit from its barracks to its formation place: straight there, or first to the
// pick-up point of a forge of its kind that holds a crate, where it takes the newest crate and the
// better weapon inside.
#include "game/army/BarracksHandler.h"

#include "game/economy/GeneratorHandler.h"
#include "game/units/ChariotHandler.h"
#include "game/units/SpartanHandler.h"
#include "game/units/UnitTargets.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace phalanx {

namespace {

constexpr float kStraightWalkSeconds = 1.0f;
constexpr float kToForgeSeconds = 1.5f;
constexpr float kFromForgeSeconds = 2.0f;
// A forge's children: the marker a soldier faces on its way, and the point where it takes a crate.
constexpr int kForgeMarkerChild = 2;
constexpr int kForgePickUpChild = 9;

// The first forge of the kind a soldier seeks (a spear soldier spear crates, a sword soldier sword
// crates), or null when the level has none.
GeneratorHandler* forgeFor(SpartanHandler::SpartanType kind) {
    const auto sought = kind == SpartanHandler::SpartanType::spear ? GeneratorHandler::generatorType::spear : GeneratorHandler::generatorType::sword;
    for (px::GameObject* object : px::scene().findAllWithTag("Generator")) {
        auto forge = object->getComponent<GeneratorHandler>();
        if (forge && forge->currentType == sought) return forge.get();
    }
    return nullptr;
}

}  // namespace

void BarracksHandler::walk(px::GameObject& unit, px::Vec3 to, float seconds, px::Vec3 facing, std::function<void()> arrived) {
    px::Ref<px::GameObject> walker(unit);
    px::tweens()
        .move(unit, to, seconds)
        .setEase(px::Ease::Linear)
        .onUpdate([walker, facing] { units::faceFlat(*walker, facing); })
        .onComplete(std::move(arrived));
}

void BarracksHandler::settle(px::GameObject& unit, px::Animator& animator) {
    px::tweens().rotate(unit, px::Vec3::zero(), 0);
    animator.setBool("isRunning", false);
}

void BarracksHandler::sendFootSoldier(px::GameObject& unit) {
    SpartanHandler& soldier = *unit.getComponent<SpartanHandler>();
    soldier.myAnim->setBool("isRunning", true);
    px::Ref<px::GameObject> walker(unit);
    const px::Vec3 place = selectedPosition;
    std::vector<px::Ref<px::GameObject>>& army = gameManager->playerArmyList;

    GeneratorHandler* forge = forgeFor(soldier.spartanType);
    if (!forge) {
        army.emplace_back(unit);
        walk(unit, place, kStraightWalkSeconds, place, [walker] {
            settle(*walker, *walker->getComponent<SpartanHandler>()->myAnim);
        });
        return;
    }
    if (forge->weaponCount < 1) {
        army.emplace_back(unit);
        walk(unit, place, kStraightWalkSeconds, place, [walker] {
            settle(*walker, *walker->getComponent<SpartanHandler>()->myAnim);
            walker->getComponent<px::NavAgent>()->setEnabled(true);
        });
        return;
    }

    // By way of the forge: it joins the army once it holds its crate.
    px::GameObject& forgeObject = forge->gameObject();
    lookAtPos = forgeObject.child(kForgeMarkerChild).transform().position();
    px::Ref<px::GameObject> forgeRef(forgeObject);
    walk(unit, forgeObject.child(kForgePickUpChild).transform().position(), kToForgeSeconds, lookAtPos, [this, walker, forgeRef, place] {
        takeCrate(*walker, *forgeRef);
        gameManager->playerArmyList.emplace_back(walker);
        walk(*walker, place, kFromForgeSeconds, place, [walker] {
            settle(*walker, *walker->getComponent<SpartanHandler>()->myAnim);
            walker->getComponent<px::NavAgent>()->setEnabled(true);
        });
    });
}

void BarracksHandler::takeCrate(px::GameObject& unit, px::GameObject& forgeObject) {
    GeneratorHandler& forge = *forgeObject.getComponent<GeneratorHandler>();
    // Another soldier may have taken the last crate on the way: this one walks on as it is.
    if (forge.currentweapon.empty()) return;
    px::Ref<px::GameObject> crate = forge.currentweapon.back();
    forge.currentweapon.pop_back();
    forge.weaponCount -= 1;
    if (crate) {
        px::tweens().kill(*crate);
        px::destroy(*crate);
    }
    px::log().info("Spartan Took Crate!");
    SpartanHandler& soldier = *unit.getComponent<SpartanHandler>();
    soldier.UpgradeWeapon();
    soldier.upgradeWeaponFx->play();
}

void BarracksHandler::sendChariot(px::GameObject& unit) {
    // The horse (child 0) carries the animator that runs.
    px::Animator& horse = *unit.child(0).getComponent<px::Animator>();
    horse.setBool("isRunning", true);
    px::Ref<px::GameObject> walker(unit);
    const px::Vec3 place = selectedPosition;
    walk(unit, place, kStraightWalkSeconds, place, [walker] {
        settle(*walker, *walker->child(0).getComponent<px::Animator>());
        walker->getComponent<px::NavAgent>()->setEnabled(true);
    });
}

}  // namespace phalanx
