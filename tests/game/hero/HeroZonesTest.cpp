// The siege weapons' firing zones as the hero walks into them: the catapult hint goes, and a weapon
// fires only when it is loaded (and, for the catapult, when enemy soldiers are left to hit).
#include "HeroField.h"

#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "platform/physics/Collider.h"

namespace {

using test::HeroField;

// Stands in for a siege weapon and counts the shots the hero asks for.
template <class Weapon>
class CountingWeapon : public Weapon {
public:
    int shots = 0;
    void Fire() override { ++shots; }
};

class HeroZones : public HeroField {
protected:
    // A firing zone on the ground ahead of him, tagged as the weapon's trigger.
    static px::GameObject& zoneAhead(const char* tag) {
        auto& zone = px::scene().createObject(tag);
        zone.tag = tag;
        zone.transform().setPosition({0, 0, 2});
        auto& trigger = zone.addComponent<px::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize({2, 0.2f, 2});
        return zone;
    }
    // A siege weapon whose own behaviour is off: the hero reads whether it is loaded and asks for a shot.
    template <class Weapon>
    CountingWeapon<Weapon>& weapon(bool loaded) {
        auto& w = px::scene().createObject("Weapon").addComponent<CountingWeapon<Weapon>>();
        w.setEnabled(false);
        w.canFire = loaded;
        return w;
    }
    void walkIn() {
        begin();
        pull({0, 100});
        steps(20);
    }
};

TEST_F(HeroZones, TheCatapultZoneHidesItsHintAndFiresOnlyWhenLoadedWithEnemiesLeft) {
    struct Case {
        const char* what;
        bool loaded;
        bool enemies;
        int shots;
    };
    for (const Case& c : {Case{"loaded, enemies left", true, true, 1}, Case{"loaded, no enemy left", true, false, 0},
                          Case{"unloaded, enemies left", false, true, 0}}) {
        SCOPED_TRACE(c.what);
        reload();
        auto& catapult = weapon<phalanx::CatapultHandler>(c.loaded);
        hero_->catapultHandler = catapult;
        if (c.enemies) enemyAt({20, 0, 20});
        zoneAhead("CatapultTrigger");
        px::GameObject& hint = object("Canvas/GameUI/CatapultTutorial");
        hint.setActive(true);
        walkIn();
        EXPECT_FALSE(hint.activeSelf());
        EXPECT_EQ(catapult.shots, c.shots);
        EXPECT_EQ(log_->count(px::LogLevel::Error), 0);
    }
}

TEST_F(HeroZones, TheArrowBatteryFiresOnlyWhenLoaded) {
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "unloaded");
        reload();
        auto& battery = weapon<phalanx::ArrowRainHandler>(loaded);
        hero_->arrowRainHandler = battery;
        zoneAhead("ArrowRainTrigger");
        walkIn();
        EXPECT_GT(position().z, 2) << "he walked through the zone";
        EXPECT_EQ(battery.shots, loaded ? 1 : 0);
        EXPECT_EQ(log_->count(px::LogLevel::Error), 0);
    }
}

}  // namespace
