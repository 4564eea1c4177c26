/*
 * Drives the real level for the army's tests, partly by shortcuts and partly by play. Barracks are
 * built by calling their site directly and finishing the growth at once, while payments and the
 * attack order go through the hero's walking and the pointer input. The waits are in game time, so
 * the helpers that walk or pay need a level that has begun. Soldiers and free places are read from
 * the level's own lists at each call, so a result is a snapshot.
 */
#include "game/army/ArmyLevel.h"

#include "game/economy/StructureHandler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <algorithm>

namespace test {

namespace {

// Where the shields to pay lie: off the hero's ways to the pile, the rank area and the pads.
constexpr px::Vec3 kEnemyShieldsAt{3, 0, -22};
constexpr px::Vec3 kOwnShieldsAt{0, 0, -25};

}  // namespace

void ArmyLevel::loadChanged(const std::string& sceneText) {
    const std::string file = tempDir("army-level-scene") + "/level.json";
    writeFile(file, sceneText);
    loadScene(file);
}

phalanx::RankHandler& ArmyLevel::rank() const { return *object("Rank").getComponent<phalanx::RankHandler>(); }

phalanx::UserData& ArmyLevel::progress() const { return *level().userData; }

// The site's type picks both the name and the counter: type 2 with chariotBarracksIndex 1 gives
// "ChariotBarracks1". The names must therefore stay in the order of the enumeration.
phalanx::BarracksHandler& ArmyLevel::build(const std::string& siteName) {
    auto& site = *object(siteName).getComponent<phalanx::StructureHandler>();
    const char* names[] = {"SpearBarracks", "SwordBarracks", "ChariotBarracks"};
    const int index[] = {site.spearBarracksIndex, site.swordBarracksIndex, site.chariotBarracksIndex};
    const auto kind = static_cast<size_t>(site.StructureType);
    const std::string name = names[kind] + std::to_string(index[kind]);
    site.buildStructure();
    px::GameObject* built = px::scene().find(name);
    if (!built) throw std::runtime_error(siteName + " built no " + name);
    // A growth tween still running would overwrite the scale set next.
    px::tweens().kill(*built);
    built->transform().setLocalScale({1, 1, 1});
    built->child(0).setActive(true);
    return *built->getComponent<phalanx::BarracksHandler>();
}

// Skips emptied references, and chariots too, as they carry a ChariotHandler.
std::vector<phalanx::SpartanHandler*> ArmyLevel::soldiers() const {
    std::vector<phalanx::SpartanHandler*> out;
    for (const auto& unit : level().playerArmyList)
        if (unit && unit->name != "Player")
            if (auto s = unit->getComponent<phalanx::SpartanHandler>()) out.push_back(s.get());
    return out;
}

std::vector<px::GameObject*> ArmyLevel::spearPlaces() { return object("PositionSpearHandler").children(); }

std::vector<int> ArmyLevel::indexes(const std::vector<px::Ref<px::GameObject>>& list) {
    const auto places = spearPlaces();
    std::vector<int> out;
    // A place that is not among the children yields the number of children, one past the last
    // index.
    for (const auto& p : list) out.push_back(static_cast<int>(std::find(places.begin(), places.end(), p.get()) - places.begin()));
    return out;
}

void ArmyLevel::orderAttack() {
    walkTo(kAttackArea);
    px::GameObject& button = *level().AttackBtn;
    for (int i = 0; i < 25 && !button.activeSelf(); ++i) steps(1);
    seconds(0.5f);  // it has grown in
    const px::Rect r = px::ui().screenRect(*button.getComponent<px::RectTransform>());
    const px::Vec2 middle = r.center();
    // Press and release go in separate steps, so the button sees a finger held and then lifted.
    px::input().push({px::PointerEvent::Type::Down, middle, 0});
    steps(1);
    px::input().push({px::PointerEvent::Type::Up, middle, 0});
    steps(1);
}

void ArmyLevel::payRank(int shields) {
    collect(kEnemyShield, shields, kEnemyShieldsAt);
    ASSERT_EQ(enemyCarried(), shields);
    walkTo(object("Rank").transform().position());
    // Allows 0.05 seconds per shield plus 0.6 for the last: ten shields wait 1.1 seconds.
    seconds(0.05f * static_cast<float>(shields) + 0.6f);
    ASSERT_EQ(enemyCarried(), 0) << "all paid";
}

void ArmyLevel::payPad(const phalanx::BarracksHandler& barracks, int shields) {
    collect(kOwnShield, shields, kOwnShieldsAt);
    ASSERT_EQ(ownCarried(), shields);
    for (px::GameObject* child : barracks.gameObject().children())
        if (child->getComponent<phalanx::BarracksUpgradeHandler>()) walkTo(child->transform().position());
    seconds(0.05f * static_cast<float>(shields) + 0.6f);
    ASSERT_EQ(ownCarried(), 0) << "all paid";
}

}  // namespace test
