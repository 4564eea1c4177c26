#pragma once
// The siege weapons' test field: the real level as the shared level field starts it, with the hero
// walked by a finger on the joystick, the two weapons at hand, and a way to stand the test's own enemy
// soldiers in place of the layout's, around a holder of their own (the object the weapons aim at).
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "support/LevelField.h"

#include <functional>
#include <vector>

namespace test {

class SiegeField : public LevelField {
protected:
    // Where the test's own soldiers gather: in front of the walls, where the layouts stand.
    static constexpr px::Vec3 kHolder{0, 0, 13};

    // The level's first frame at `level`, with its siege weapons.
    void startLevel(int level);
    // Replaces the layout's soldiers by soldiers of the enemy template at the given offsets from a
    // new holder standing at `holder`; they join the enemy list in the order given.
    std::vector<px::GameObject*> soldiersAround(const std::vector<px::Vec3>& offsets, px::Vec3 holder = kHolder);
    // Walks the hero towards the point and lifts the finger as soon as the condition holds (a weapon
    // has fired); false if it did not within the time.
    bool walkUntil(px::Vec3 point, const std::function<bool()>& condition, float maxSeconds = 12);
    // Physics steps until the condition holds; the seconds it took, or -1.
    static float until(const std::function<bool()>& condition, float maxSeconds);

    // The centre of a weapon's firing zone on the ground.
    static px::Vec3 zoneOf(const px::Ref<px::GameObject>& zone) { return zone->transform().position(); }

    phalanx::CatapultHandler* catapult_ = nullptr;
    phalanx::ArrowRainHandler* battery_ = nullptr;
};

}  // namespace test
