// The siege weapons' firing zones as the hero walks into them: the catapult hint goes, and a weapon
// fires only when it is loaded (and, for the catapult, when enemy soldiers are left to hit).
#include "HeroField.h"

#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "platform/physics/Collider.h"

namespace {

using test::HeroField;

class HeroZones : public HeroField {
protected:
    // A firing zone on the ground ahead of him, tagged as the weapon's trigger.
    static px::GameObject& zoneAhead(const char* tag) {
        auto& zone = px::scene().createObject(tag);
        zone.tag = tag;
        zone.transform().setPosition({0, 0, 2});
        auto& trigger = zone.addComponent<px::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {2, 0.2f, 2};
        return zone;
    }
    // A siege weapon whose own behaviour is off: the hero reads whether it is loaded.
    template <class Weapon>
    Weapon& weapon(bool loaded) {
        auto& w = px::scene().createObject("Weapon").addComponent<Weapon>();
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

TEST_F(HeroZones, TheCatapultZoneHidesItsHintAndFiresNothingWithoutEnemiesOrUnloaded) {
    struct Case {
        const char* what;
        bool loaded;
        bool enemies;
    };
    for (const Case& c : {Case{"loaded, no enemy left", true, false}, Case{"unloaded, enemies left", false, true}}) {
        SCOPED_TRACE(c.what);
        reload();
        hero_->catapultHandler = weapon<phalanx::CatapultHandler>(c.loaded);
        if (c.enemies) enemyAt({20, 0, 20});
        zoneAhead("CatapultTrigger");
        px::GameObject& hint = object("Canvas/GameUI/CatapultTutorial");
        hint.setActive(true);
        walkIn();
        EXPECT_FALSE(hint.activeSelf());
        EXPECT_EQ(log_->count(px::LogLevel::Error), 0) << "no shot was asked for";
    }
}

TEST_F(HeroZones, AnUnloadedArrowBatteryFiresNothing) {
    hero_->arrowRainHandler = weapon<phalanx::ArrowRainHandler>(false);
    zoneAhead("ArrowRainTrigger");
    walkIn();
    EXPECT_GT(position().z, 2) << "he walked through the zone";
    EXPECT_EQ(log_->count(px::LogLevel::Error), 0);
}

}  // namespace
