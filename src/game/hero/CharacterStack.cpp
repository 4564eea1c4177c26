// The stack of shields on the hero's back: taking a loose shield of either kind, emptying the mixed
// pile onto his back shield by shield, and the frame's layout that keeps enemy shields on top of own
// shields. Every carried shield is a child of shieldHolder at local (0, height, 0).
#include "game/hero/CharacterHandler.h"
#include "game/hero/ShieldStackHandler.h"
#include "game/level/GameManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"

#include <memory>

namespace phalanx {

namespace {

// The box flies up to this world height over kBoxFlightSeconds; its lid closes over kLidSeconds.
constexpr float kBoxFlightHeight = 20.0f;
constexpr float kBoxFlightSeconds = 5.0f;
constexpr float kLidSeconds = 1.0f;
// Pile shields leave one after another, this many seconds apart, and fly for kPileFlightSeconds.
constexpr float kPileShieldInterval = 0.02f;
constexpr float kPileFlightSeconds = 0.3f;
// An emptied pile is destroyed this long after its shields have landed.
constexpr float kPileDestroyDelay = 0.5f;

// A loose shield joins the stack: its own motion stops, it hangs under the holder, shrinks to the
// carried size and is no longer a loose shield.
void takeLoose(px::GameObject& shield, px::GameObject& holder) {
    px::tweens().kill(shield);
    shield.transform().setParent(&holder.transform());
    px::tweens().scale(shield, CharacterHandler::kCarriedShieldScale, CharacterHandler::kShieldScaleSeconds);
    shield.tag = "Untagged";
}

}  // namespace

float CharacterHandler::holderHeight() const { return shieldHolder->transform().localPosition().y; }

float CharacterHandler::nextEnemyShieldHeight() const {
    if (enemyShieldList.empty()) return holderHeight() + static_cast<float>(helmetCount) * kShieldStep;
    return holderHeight() + enemyShieldList.back()->transform().localPosition().y + kShieldStep;
}

void CharacterHandler::takeArmyShield(px::GameObject& shield) {
    takeLoose(shield, *shieldHolder);
    // In its place at once, not at the frame's tween phase: the stack's layout later in this frame
    // puts the enemy shields on top of it.
    shield.transform().setLocalPosition({0, holderHeight() + static_cast<float>(playerShieldList.size()) * kShieldStep, 0});
    ++helmetCount;
    shieldList.emplace_back(shield);
    playerShieldList.emplace_back(shield);
    gameManager->UpdatePlayerShield();
    px::audio().playRising("ShieldPickup");
}

void CharacterHandler::takeEnemyShield(px::GameObject& shield) {
    takeLoose(shield, *shieldHolder);
    // With own shields carried, the frame's layout puts it on top of them.
    if (playerShieldList.empty()) shield.transform().setLocalPosition({0, nextEnemyShieldHeight(), 0});
    ++helmetCount;
    shieldList.emplace_back(shield);
    enemyShieldList.emplace_back(shield);
    gameManager->UpdateEnemyShield();
    px::audio().playRising("ShieldPickup");
}

void CharacterHandler::takeShieldPile(px::GameObject& pile) {
    GameManager& level = *gameManager;
    if (level.collectShieldTutorial->activeSelf()) {
        hideHint(*level.collectShieldTutorial);
        level.buildBarracksTutorial->setActive(true);
        level.barracksArrowTutorial->setActive(true);
    }

    // The box on top of the pile flies away and is gone once it is out of sight.
    px::GameObject& box = pile.child(static_cast<int>(pile.children().size()) - 1);
    box.transform().setParent(nullptr);
    px::tweens().moveY(box, kBoxFlightHeight, kBoxFlightSeconds).onComplete([flying = px::Ref<px::GameObject>(box)] {
        px::GameObject& b = *flying;
        b.setActive(false);
        px::tweens().kill(b);
        px::destroy(b);
    });
    px::tweens().rotateLocal(box.child(1), px::Vec3::zero(), kLidSeconds);
    pile.child(static_cast<int>(pile.children().size()) - 1).setActive(false);

    ShieldStackHandler& stack = *pile.getComponent<ShieldStackHandler>();
    // The pile goes once the count of landed shields reaches its shield count minus one, so a pile
    // of one shield is hidden but never destroyed.
    auto landed = std::make_shared<int>(0);
    const int lastButOne = static_cast<int>(stack.shieldList.size()) - 1;
    const px::Ref<px::GameObject> pileRef(pile);
    float delay = 0;
    for (const px::Ref<px::GameObject>& entry : stack.shieldList) {
        px::GameObject& shield = *entry;
        px::tweens().scale(shield, kCarriedShieldScale, kShieldScaleSeconds);
        shield.transform().setParent(&shieldHolder->transform());
        delay += kPileShieldInterval;
        const float height = holderHeight() + static_cast<float>(helmetCount) * kShieldStep;
        px::tweens()
            .moveLocal(shield, {0, height, 0}, kPileFlightSeconds)
            .setEase(px::Ease::Linear)
            .setDelay(delay)
            .onComplete([this, landed, lastButOne, pileRef, flown = entry] {
                if (++*landed == lastButOne) {
                    if (px::GameObject* p = pileRef.get()) {
                        p->setActive(false);
                        px::destroy(*p, kPileDestroyDelay);
                    }
                }
                if (flown->compareTag("ArmyShield")) gameManager->UpdatePlayerShield();
                else gameManager->UpdateEnemyShield();
                px::audio().playRising("ShieldPickup");
            });
        ++helmetCount;
        shieldList.push_back(entry);
        // The pile's shields keep their tags on his back.
        (shield.compareTag("ArmyShield") ? playerShieldList : enemyShieldList).push_back(entry);
    }
    pile.setActive(false);
}

void CharacterHandler::layOutStack() {
    if (playerShieldList.empty() || enemyShieldList.empty()) return;
    const float top = playerShieldList.back()->transform().localPosition().y;
    for (size_t i = 0; i < enemyShieldList.size(); ++i)
        enemyShieldList[i]->transform().setLocalPosition({0, top + kShieldStep + static_cast<float>(i) * kShieldStep, 0});
}

}  // namespace phalanx
