#pragma once
// The real level scene for the army's tests (the level field, played through the joystick) with what
// they look at: the rank handler and the progress record, barracks built at their sites as paying
// their price builds them, the soldiers in the army, the formation's spear places, and the attack
// order given as a player gives it.
#include "game/army/BarracksHandler.h"
#include "game/army/BarracksUpgradeHandler.h"
#include "game/army/RankHandler.h"
#include "game/level/UserData.h"
#include "game/units/SpartanHandler.h"
#include "support/LevelField.h"

#include <string>
#include <vector>

namespace test {

class ArmyLevel : public LevelField {
protected:
    // The attack area, where the hero offers the attack.
    static constexpr px::Vec3 kAttackArea{0, 0, 1.5f};

    // The level scene with a change made to its text (an object added in front), in place of the level.
    void loadChanged(const std::string& sceneText);
    phalanx::RankHandler& rank() const;
    // The progress record; before the first frame, as a save would leave it.
    phalanx::UserData& progress() const;

    // A site's barracks built as a paid site builds it, grown to full size with its bar shown:
    // "SpearBarracksSite1" gives "SpearBarracks1". It starts producing at once.
    phalanx::BarracksHandler& build(const std::string& site);
    // The allied soldiers now in the army list (the hero not counted).
    std::vector<phalanx::SpartanHandler*> soldiers() const;
    // The children of the spear holder, in child order, and the indexes of a list's places among them.
    static std::vector<px::GameObject*> spearPlaces();
    static std::vector<int> indexes(const std::vector<px::Ref<px::GameObject>>& list);

    // The attack order: the hero walks into the attack area and the finger taps the attack button
    // he offers there.
    void orderAttack();
    // The hero picks up shields lying by the way (enemy shields for the rank, own shields for a
    // pad), stops in the rank area or on the pad and pays them in, one landing after another.
    void payRank(int shields);
    void payPad(const phalanx::BarracksHandler& barracks, int shields);
};

}  // namespace test
