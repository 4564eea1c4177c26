// The stack of shields on the hero's back, as he walks into loose shields and into the mixed pile:
// heights of 0.05 per shield, enemy shields riding on own shields, the HUD counters, and the pile
// flying onto his back shield by shield.
#include "HeroField.h"

#include "game/hero/ShieldStackHandler.h"
#include "platform/content/Template.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using test::HeroField;

constexpr const char* kOwn = "templates/ArmyShield";
constexpr const char* kEnemy = "templates/EnemyShield";
constexpr const char* kPlayerCount = "Canvas/GameUI/PlayerShieldCount";
constexpr const char* kEnemyCount = "Canvas/GameUI/EnemyShieldCount";

class HeroStack : public HeroField {
protected:
    px::GameObject& holder() const { return *hero_->shieldHolder; }
    static float height(const px::GameObject& shield) { return shield.transform().localPosition().y; }
    // Runs straight up until the shield is on his back (or a second has gone by).
    void walkUpUntilCarried(const px::GameObject& shield) {
        for (int i = 0; i < 50 && shield.parent() != &holder(); ++i) steps(1);
        ASSERT_EQ(shield.parent(), &holder());
    }
    // A pile of own and enemy shields like the level's, with the pointer and the box on top.
    px::GameObject& pileAt(px::Vec3 at, int own, int enemy) {
        auto& pile = px::scene().createObject("ShieldMixedStack");
        pile.tag = "ShieldMixedStack";
        pile.transform().setPosition(at);
        auto& trigger = pile.addComponent<px::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize({1.6f, 1.2f, 1.6f});
        trigger.setCenter({0, 0.6f, 0});
        // As in the level's pile, the shields' own triggers are off: they come with the pile.
        for (int i = 0; i < own + enemy; ++i) {
            px::GameObject& s = px::instantiate(px::Template(i < own ? kOwn : kEnemy), at + px::Vec3{0, 0.05f + 0.07f * i, 0},
                                                px::Quat::identity(), &pile);
            s.name = "Shield" + std::to_string(i);
            s.getComponent<px::SphereCollider>()->setEnabled(false);
        }
        px::scene().createObject("Arrow", &pile);
        auto& box = px::scene().createObject("PandorasBox", &pile);
        box.transform().setLocalPosition({0, 1.2f, 0});
        px::scene().createObject("Chest", &box);
        px::scene().createObject("Lid", &box).transform().setLocalEulerAngles({-70, 0, 0});
        pile.addComponent<phalanx::ShieldStackHandler>();
        return pile;
    }
};

// Each loose shield template carries the trigger that the hero's capsule meets: walking over one takes it.
TEST_F(HeroStack, ALooseShieldOfEitherKindIsTakenByWalkingOverIt) {
    struct Case {
        const char* path;
        const char* counter;
    };
    for (const Case& c : {Case{kOwn, kPlayerCount}, Case{kEnemy, kEnemyCount}}) {
        SCOPED_TRACE(c.path);
        reload();
        px::GameObject& shield = looseShield(c.path, {0, 0.05f, 2});
        begin();
        pull({0, 100});
        walkUpUntilCarried(shield);
        EXPECT_EQ(text(c.counter), "1");
        EXPECT_EQ(shield.tag, "Untagged");
    }
}

TEST_F(HeroStack, LooseOwnShieldsStackOnHisBackAndTheCounterRisesAsEachIsTaken) {
    std::vector<px::GameObject*> shields;
    for (int i = 0; i < 3; ++i) shields.push_back(&looseShield(kOwn, {0, 0.05f, 1.5f + i}));
    // The first one is still falling from a soldier's hand: taking it stops that.
    px::tweens().moveY(*shields[0], -3, 10);
    begin();
    pull({0, 100});
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        walkUpUntilCarried(*shields[i]);
        EXPECT_EQ(text(kPlayerCount), std::to_string(i + 1)) << "counted in the frame he takes it";
        EXPECT_EQ(shields[i]->tag, "Untagged");
        EXPECT_FLOAT_EQ(height(*shields[i]), 0.05f * i);
        EXPECT_EQ(shields[i]->transform().localPosition().x, 0);
        EXPECT_EQ(shields[i]->transform().localPosition().z, 0);
    }
    seconds(0.5f);
    for (auto* s : shields) {
        EXPECT_FLOAT_EQ(s->transform().localScale().x, 0.69f) << "shrunk to the carried size";
        EXPECT_FALSE(px::tweens().isTweening(*s));
    }
    EXPECT_FLOAT_EQ(height(*shields[0]), 0) << "the fall it had stopped at the pickup";
    EXPECT_EQ(hero_->helmetCount, 3);
    EXPECT_EQ(text(kEnemyCount), "0");
}

TEST_F(HeroStack, EnemyShieldsRideOnTopOfOwnShieldsFromTheNextFrameOn) {
    px::GameObject& own1 = looseShield(kOwn, {0, 0.05f, 1.5f});
    px::GameObject& own2 = looseShield(kOwn, {0, 0.05f, 2.5f});
    px::GameObject& enemy = looseShield(kEnemy, {0, 0.05f, 3.5f});
    px::GameObject& own3 = looseShield(kOwn, {0, 0.05f, 4.5f});
    begin();
    pull({0, 100});
    walkUpUntilCarried(own2);
    walkUpUntilCarried(enemy);
    EXPECT_EQ(text(kEnemyCount), "1");
    EXPECT_FLOAT_EQ(height(enemy), 0.10f) << "one step above the top own shield";
    walkUpUntilCarried(own3);
    steps(1);
    EXPECT_FLOAT_EQ(height(own3), 0.10f);
    EXPECT_FLOAT_EQ(height(enemy), 0.15f) << "still on top after another own shield";
    EXPECT_FLOAT_EQ(height(own1), 0);
    EXPECT_EQ(text(kPlayerCount), "3");
    EXPECT_EQ(hero_->shieldList.size(), 4u);
}

// What the player sees in each frame: once both kinds are carried, the enemy shields sit one step
// above each other on the top own shield, also in the frame an own shield is picked up.
TEST_F(HeroStack, TheStackLooksRightInEveryFrameWhileOwnShieldsJoinUnderEnemyShields) {
    looseShield(kEnemy, {0, 0.05f, 1.5f});
    looseShield(kEnemy, {0, 0.05f, 2.5f});
    for (int i = 0; i < 3; ++i) looseShield(kOwn, {0, 0.05f, 3.5f + i});
    begin();
    pull({0, 100});
    int framesWithBoth = 0;
    for (int frame = 0; frame < 100 && hero_->playerShieldList.size() < 3; ++frame) {
        steps(1);
        if (hero_->playerShieldList.empty() || hero_->enemyShieldList.empty()) continue;
        ++framesWithBoth;
        const float top = height(*hero_->playerShieldList.back());
        ASSERT_FLOAT_EQ(top, 0.05f * static_cast<float>(hero_->playerShieldList.size() - 1)) << "frame " << frame;
        for (size_t i = 0; i < hero_->enemyShieldList.size(); ++i)
            ASSERT_FLOAT_EQ(height(*hero_->enemyShieldList[i]), top + 0.05f * static_cast<float>(i + 1)) << "frame " << frame << ", enemy shield " << i;
    }
    EXPECT_EQ(hero_->playerShieldList.size(), 3u);
    EXPECT_GT(framesWithBoth, 0);
}

TEST_F(HeroStack, EnemyShieldsAloneStackOneAboveTheOther) {
    std::vector<px::GameObject*> shields;
    for (int i = 0; i < 3; ++i) shields.push_back(&looseShield(kEnemy, {0, 0.05f, 1.5f + i}));
    begin();
    pull({0, 100});
    for (int i = 0; i < 3; ++i) {
        walkUpUntilCarried(*shields[i]);
        EXPECT_FLOAT_EQ(height(*shields[i]), 0.05f * i);
        EXPECT_EQ(text(kEnemyCount), std::to_string(i + 1));
    }
    EXPECT_EQ(text(kPlayerCount), "0");
}

TEST_F(HeroStack, ThePileFliesOntoHisBackShieldByShieldAndTheCountersRiseAsEachLands) {
    px::GameObject& pile = pileAt({0, 0, 2.5f}, 3, 2);
    px::GameObject& arrow = pile.child(5);
    px::GameObject& box = pile.child(6);
    px::GameObject& hint = object("Canvas/GameUI/CollectShieldTutorial");
    hint.setActive(true);
    begin();
    std::vector<px::Ref<px::GameObject>> shields(pile.getComponent<phalanx::ShieldStackHandler>()->shieldList);
    ASSERT_EQ(shields.size(), 5u);

    down(kRest);
    drag(kRest + px::Vec2{0, 100});
    int frames = 0;
    while (pile.activeSelf() && frames < 200) {
        px::engine().frame(0.01f);
        ++frames;
    }
    ASSERT_FALSE(pile.activeSelf()) << "hidden when he touches it";
    up(kRest);
    const double touched = px::time().time;
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(object("Canvas/GameUI/BuildBarracksTutorial").activeSelf());
    EXPECT_TRUE(object("Canvas/GameUI/BarracksArrow").activeSelf());
    EXPECT_EQ(box.parent(), nullptr) << "the box leaves the pile";
    EXPECT_FALSE(arrow.activeSelf()) << "the pointer is hidden";
    EXPECT_EQ(text(kPlayerCount), "0") << "pile shields count only when they land";
    EXPECT_EQ(hero_->helmetCount, 5);

    // Follow the landings in steps of 0.01 s.
    std::vector<double> landedAt;
    std::vector<std::pair<std::string, std::string>> counters;
    int landed = 0;
    while (landed < 5 && px::time().time < touched + 1) {
        px::engine().frame(0.01f);
        const bool firstDown = std::fabs(height(*shields[0])) < 1e-6f;
        if (!firstDown) {
            EXPECT_EQ(text(kPlayerCount), "0") << "nothing counted before the first landing";
        }
        while (landed < 5 && std::fabs(height(*shields[landed]) - 0.05f * landed) < 1e-6f) {
            ++landed;
            landedAt.push_back(px::time().time - touched);
            counters.emplace_back(text(kPlayerCount), text(kEnemyCount));
        }
    }
    ASSERT_EQ(landed, 5);
    EXPECT_NEAR(landedAt[0], 0.32, 0.011) << "after its 0.02 s wait and 0.3 s flight";
    for (size_t i = 1; i < landedAt.size(); ++i) EXPECT_NEAR(landedAt[i] - landedAt[i - 1], 0.02, 0.011) << i;
    // A landing refreshes its kind's counter with the count he carries: the first own shield to land
    // shows all three, the first enemy shield both.
    const std::vector<std::pair<std::string, std::string>> expected = {{"3", "0"}, {"3", "0"}, {"3", "0"}, {"3", "2"}, {"3", "2"}};
    EXPECT_EQ(counters, expected);
    for (size_t i = 0; i < shields.size(); ++i) EXPECT_EQ(shields[i]->parent(), &holder());
    EXPECT_EQ(shields[0]->tag, "ArmyShield") << "pile shields keep their tags";
    EXPECT_EQ(shields[4]->tag, "EnemyShield");

    // The fourth landing (shield count minus one) sends the pile away 0.5 s later.
    const px::Ref<px::GameObject> pileRef(pile);
    seconds(0.45f);
    EXPECT_TRUE(pileRef);
    seconds(0.1f);
    EXPECT_FALSE(pileRef);

    // The box rises to height 20 over 5 s, its lid closing in the first second, and is gone then.
    const px::Ref<px::GameObject> boxRef(box);
    seconds(4.0f - static_cast<float>(px::time().time - touched));
    EXPECT_GT(box.transform().position().y, 15);
    EXPECT_NEAR(std::fabs(box.child(1).transform().localRotation().w), 1, 1e-5f) << "its lid has closed";
    seconds(1.1f);
    EXPECT_FALSE(boxRef);
}

TEST_F(HeroStack, APileOfOneShieldIsHiddenAtOnceAndNeverDestroyed) {
    px::GameObject& pile = pileAt({0, 0, 1.5f}, 1, 0);
    begin();
    pull({0, 100});
    for (int i = 0; i < 50 && pile.activeSelf(); ++i) steps(1);
    ASSERT_FALSE(pile.activeSelf());
    const px::Ref<px::GameObject> pileRef(pile);
    up(kRest);
    seconds(2);
    EXPECT_TRUE(pileRef) << "its landings never reach its count minus one, 0";
    EXPECT_EQ(text(kPlayerCount), "1");
}

TEST_F(HeroStack, TheLevelsPileTemplateEmptiesOntoHisBack) {
    px::GameObject& pile = px::instantiate(px::Template("templates/ShieldPile"), {0, 0, 2}, px::Quat::identity());
    begin();
    pull({0, 60});
    for (int i = 0; i < 50 && pile.activeSelf(); ++i) steps(1);
    up(kRest);
    seconds(1);
    EXPECT_EQ(text(kPlayerCount), "10");
    EXPECT_EQ(text(kEnemyCount), "5");
    EXPECT_EQ(holder().children().size(), 15u);
    EXPECT_FLOAT_EQ(height(holder().child(14)), 0.05f * 14);
}

}  // namespace
