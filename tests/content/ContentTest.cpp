// The shipped content: the level scene, every template and the twenty enemy layouts load, and carry
// the names, tags, child layouts and list lengths that the game's components rely on.
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/hero/ShieldStackHandler.h"
#include "game/level/AnalyticsHandler.h"
#include "game/level/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/services/Storage.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using phalanx::GameManager;

// Loads the level scene afresh for each test and keeps its GameManager in gm_. No test of this
// fixture steps a frame, so the checks see the scene as it is stored, before the level start fills
// lists or adds a layout. A fatal failure in SetUp makes gtest skip the test body, which is why
// the bodies use gm_ without checking it.
class LevelScene : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        gm_ = px::scene().findPath("GameManager")->getComponent<GameManager>();
        ASSERT_TRUE(gm_);
    }
    static px::GameObject* at(const std::string& path) { return px::scene().findPath(path); }
    px::Ref<GameManager> gm_;
};

TEST_F(LevelScene, ObjectsFoundByNameCarryTheirComponentsAndTags) {
    struct Named {
        const char* name;
        const char* tag;
    };
    for (const Named& n : std::vector<Named>{{"GameManager", "Untagged"},
                                             {"UserData", "Untagged"},
                                             {"Player", "PlayerArmy"},
                                             {"Rank", "RankArea"},
                                             {"PositionSpearHandler", "Untagged"},
                                             {"MainCamera", "Untagged"},
                                             {"AttackArea", "AttackArea"},
                                             {"Well", "Well"},
                                             {"ShieldMixedStack", "ShieldMixedStack"}}) {
        px::GameObject* o = at(n.name);
        // Fatal, because the next line reads the object, and because the checks after the loop
        // look up Player, MainCamera, ShieldMixedStack and others again and use the result without
        // testing it.
        ASSERT_TRUE(o) << n.name;
        EXPECT_EQ(o->tag, n.tag) << n.name;
    }
    EXPECT_TRUE(at("Player")->getComponent<phalanx::CharacterHandler>());
    EXPECT_TRUE(at("MainCamera")->getComponent<px::Camera>());
    EXPECT_TRUE(at("ShieldMixedStack")->getComponent<phalanx::ShieldStackHandler>());
    EXPECT_TRUE(gm_->analyticsHandler);
    EXPECT_EQ(gm_->characterHandler->gameObject().name, "Player");
    EXPECT_GE(at("Rank")->children().size(), 2u) << "the rank area's second child takes the paid shields";
    EXPECT_EQ(at("PositionSpearHandler")->children().size(), 23u) << "one place per formation slot at the highest rank";
    EXPECT_EQ(at("PositionSwordHandler")->children().size(), 23u);
}

// Walks the fields registered for GameManager instead of a list written here, so a newly
// registered reference is checked without touching this test. One that is meant to start empty has
// to be added to the runtime names, or the test fails.
TEST_F(LevelScene, EveryReferenceOfTheLevelControllerIsSet) {
    // Lists filled at level start, and the boss chosen then, start empty; every other reference and
    // scene list is wired in the scene.
    const std::vector<std::string> runtime = {"enemyList", "wallList", "playerArmyList", "Boss", "BossTargetList", "BossObj"};
    const px::TypeInfo* info = px::registry().find("GameManager");
    ASSERT_TRUE(info);
    for (const px::FieldInfo& f : info->fields) {
        nlohmann::ordered_json v = f.write(*gm_);
        // Tells a reference by the shape of its JSON: null, a string, or an array that is empty or
        // begins with a string. A number, a flag or a list such as [1, 2] is skipped. An empty
        // list counts as a reference whatever its elements are, since its shape does not show
        // them.
        bool isReference = v.is_null() || v.is_string() || (v.is_array() && (v.empty() || v[0].is_string()));
        if (!isReference) continue;
        bool isRuntime = std::find(runtime.begin(), runtime.end(), f.name) != runtime.end();
        if (isRuntime) {
            // In this JSON library empty() is true for null and for an array without elements but
            // false for a string, so a single reference already written as a string fails here, as
            // does a list with entries.
            EXPECT_TRUE(v.is_null() || v.empty()) << f.name << " starts empty";
        } else {
            EXPECT_FALSE(v.is_null() || (v.is_array() && v.empty())) << f.name << " is not wired in the scene";
        }
    }
    EXPECT_EQ(gm_->groundColorList.size(), 5u);
    EXPECT_GE(gm_->groundMesh->materials.size(), 2u) << "the ground's second material takes the band's colour";
    // The level start hangs the layout under this object, so a soldier left here in the scene
    // would stand among those of every level.
    EXPECT_EQ(gm_->enemyHandlerTransform->children().size(), 0u) << "the layout arrives at level start";
}

// Checks each object's own switch with activeSelf, so a parent that is switched off cannot make a
// wrongly enabled unlockable pass. The loops go over the addresses of the fields, and the braced
// list compiles only while all of them have the same type.
TEST_F(LevelScene, UnlockablesStartOffAndTheBossesAreTheFiveOfTheList) {
    for (auto* r : {&gm_->BarracksSword, &gm_->BarracksSpear2, &gm_->BarracksSword2, &gm_->BarracksChariot, &gm_->BarracksChariot2,
                    &gm_->positionCharoitHandler, &gm_->positionCharoitHandler2, &gm_->catapult, &gm_->rainOfArrows,
                    &gm_->shieldExchangeStructure, &gm_->spearWeaponStructure, &gm_->swordWeaponStructure})
        EXPECT_FALSE((*r)->activeSelf()) << (*r)->name;
    for (auto* r : {&gm_->shieldExchangeLock, &gm_->spearWeaponLock, &gm_->swordWeaponLock})
        EXPECT_TRUE((*r)->activeSelf()) << (*r)->name;
    EXPECT_TRUE(at("SpearBarracksSite1")->activeSelf());

    ASSERT_EQ(gm_->BossList.size(), 5u);
    for (auto& b : gm_->BossList) {
        EXPECT_EQ(b->tag, "Boss");
        EXPECT_FALSE(b->activeSelf()) << b->name << " waits for its level";
        // The enemy soldiers of the layouts are all on layer 12, which the layout tests check, so
        // a boss on it could not be told from them by layer.
        EXPECT_NE(b->layer, 12) << "layer 12 is for enemy soldiers only";
    }
    // The five bosses carry this tag but are switched off, so the result is empty only because the
    // search by tag passes over inactive objects. A boss left switched on would show up here.
    EXPECT_TRUE(px::scene().findAllWithTag("Boss").empty());
    auto walls = px::scene().findAllWithTag("Walls");
    EXPECT_EQ(walls.size(), 3u);
    for (auto* w : walls) {
        auto mesh = w->getComponent<px::MeshRenderer>();
        ASSERT_TRUE(mesh) << w->name;
        EXPECT_EQ(mesh->materials.size(), 2u) << "wood and tips";
    }
    EXPECT_TRUE(px::scene().findAllWithTag("Enemy").empty()) << "enemy soldiers come from the layouts";
}

TEST_F(LevelScene, BuildSitesHaveTheirPaymentPointAndPriceLabel) {
    // Pairs a GameManager field with the tag its object must have. The pointer to member names the
    // field without an instance, and the loop below resolves it on this test's gm_.
    struct Site {
        px::Ref<px::GameObject> GameManager::*field;
        const char* tag;
    };
    // The first spear barracks is looked up by its path, unlike the other eight sites, which are
    // reached through the controller's fields. It is also the one site expected to be on from the
    // start.
    std::vector<std::pair<px::GameObject*, const char*>> sites = {{at("SpearBarracksSite1"), "Barracks"}};
    for (const Site& s : std::vector<Site>{{&GameManager::BarracksSword, "Barracks"},
                                           {&GameManager::BarracksSpear2, "Barracks"},
                                           {&GameManager::BarracksSword2, "Barracks"},
                                           {&GameManager::BarracksChariot, "Barracks"},
                                           {&GameManager::BarracksChariot2, "Barracks"},
                                           {&GameManager::shieldExchangeStructure, "ShieldExchangeStructure"},
                                           {&GameManager::spearWeaponStructure, "WeaponStructure"},
                                           {&GameManager::swordWeaponStructure, "WeaponStructure"}})
        sites.emplace_back(((*gm_).*s.field).get(), s.tag);
    for (auto [site, tag] : sites) {
        ASSERT_TRUE(site);
        EXPECT_EQ(site->tag, tag) << site->name;
        // Fatal, since child(1) on the next line needs a second child. The order of a site's
        // children matters: the price label has to stay at index 1, with its text as the label's
        // own first child.
        ASSERT_GE(site->children().size(), 2u) << site->name;
        EXPECT_TRUE(site->child(1).child(0).getComponent<px::Text>()) << site->name << ": child 1's first child shows the price";
    }
}

// The pile is read by position, counted from its end: the box is last, the arrow second to last,
// and everything before them is a shield. A child appended after the box breaks this order.
TEST_F(LevelScene, ThePileHoldsShieldsThenTheArrowThenTheBox) {
    auto& kids = gm_->shieldMixedStack->children();
    // Demands at least one shield besides the arrow and the box. It also keeps the unsigned
    // kids.size() - 2 below from wrapping round to a huge index.
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids.back()->name, "PandorasBox");
    EXPECT_GE(kids.back()->children().size(), 2u) << "the box's second child is turned shut";
    EXPECT_EQ(kids[kids.size() - 2]->name, "Arrow");
    // Covers all but the last two children. With five children, i runs over 0, 1 and 2, leaving 3
    // for the arrow and 4 for the box. Adding 2 to i instead of subtracting it from the unsigned
    // size avoids a wrap on short lists.
    for (size_t i = 0; i + 2 < kids.size(); ++i)
        EXPECT_TRUE(kids[i]->tag == "ArmyShield" || kids[i]->tag == "EnemyShield") << kids[i]->name;
}

TEST_F(LevelScene, HeroJoystickAndHudAreLaidOutAsTheirComponentsRead) {
    auto hero = gm_->characterHandler;
    // The holder rides on the hero's back at a height of its own of 0, since every shield placement
    // adds the holder's height once more.
    EXPECT_EQ(hero->shieldHolder->getComponentInParent<phalanx::CharacterHandler>(), hero);
    EXPECT_EQ(hero->shieldHolder->transform().localPosition().y, 0);
    EXPECT_EQ(hero->healthBarFill->fillMethod, px::Image::Horizontal);
    EXPECT_FALSE(hero->powerUpCircle->activeSelf());
    EXPECT_FALSE(hero->healFx->activeSelf());
    EXPECT_TRUE(hero->bloodFx && hero->enemyShieldPrefab);

    auto joystick = px::scene().findObjectOfType<phalanx::Controls>(true);
    ASSERT_TRUE(joystick);
    // Together with the next check this fixes the nesting: the object with Controls has the ring
    // as its child 0, and the knob hangs under the ring, so switching the ring off hides both.
    EXPECT_EQ(joystick->innerJoyStick->parent(), joystick->outerJoyStick.get()) << "the knob is a child of the ring";
    EXPECT_EQ(&joystick->gameObject().child(0), joystick->outerJoyStick.get());
    EXPECT_FALSE(joystick->outerJoyStick->activeSelf());
    EXPECT_TRUE(joystick->canvasTransform && joystick->gameManager);

    EXPECT_EQ(gm_->spartanFillBar->fillMethod, px::Image::Horizontal);
    EXPECT_FLOAT_EQ(gm_->spartanFillBar->fillAmount, 0);
    EXPECT_TRUE(gm_->spartanFillBar->gameObject().getComponent<px::RectTransform>());
    EXPECT_TRUE(gm_->winPanel->parent()->getComponent<px::RectTransform>()) << "the overlay slides by its parent's rectangle";
    EXPECT_TRUE(gm_->helpTxt->getComponentInChildren<px::Text>());
    EXPECT_GE(gm_->captureArea->children().size(), 2u);
    EXPECT_FALSE(gm_->captureArea->activeSelf());
    EXPECT_EQ(gm_->captureArea->tag, "CaptureArea");
    // Two fields differ only in the case of their first letter: captureArea is the object and
    // CaptureArea a component. Both have to be wired to the same object.
    EXPECT_EQ(&gm_->CaptureArea->gameObject(), gm_->captureArea.get());

    for (auto* hint : {&gm_->tutorial, &gm_->catapultTutorial, &gm_->collectShieldTutorial, &gm_->buildBarracksTutorial,
                       &gm_->rankUpTutorial, &gm_->attackTutorial, &gm_->barracksRankUpTutorial}) {
        EXPECT_FALSE((*hint)->activeSelf()) << (*hint)->name;
        // The true widens the search to inactive objects. It is needed because the hint has just
        // been found switched off, and its text with it.
        EXPECT_TRUE((*hint)->getComponentInChildren<px::Text>(true)) << (*hint)->name << " has its text";
    }
    // A button names its operation as text, the registered type and operation joined by a dot, so
    // the compiler cannot notice a wrong name. Buttons on hidden panels are gathered too, and each
    // operation below must be bound to at least one of them.
    std::vector<std::string> bound;
    for (auto& b : px::scene().findObjectsOfType<px::Button>(true)) bound.push_back(b->onClick);
    for (const char* op : {"GameManager.NextLevel", "GameManager.Restart", "AttackHandler.Attack"})
        EXPECT_NE(std::find(bound.begin(), bound.end(), op), bound.end()) << op;
}

TEST_F(LevelScene, SiegeWeaponsHaveTheirZonesAndTheRackOfTwentyArrows) {
    struct Weapon {
        px::GameObject* object;
        const char* zoneTag;
    };
    for (const Weapon& w : {Weapon{gm_->catapult.get(), "CatapultTrigger"}, Weapon{gm_->rainOfArrows.get(), "ArrowRainTrigger"}}) {
        // The zone is found by its tag, so it may stand anywhere among the weapon's children.
        // Inside the zone the order does count, as the reload bar is read at index 1.
        px::GameObject* zone = nullptr;
        for (auto* c : w.object->children())
            if (c->tag == w.zoneTag) zone = c;
        ASSERT_TRUE(zone) << w.zoneTag;
        ASSERT_GE(zone->children().size(), 3u) << w.zoneTag;
        EXPECT_TRUE(zone->child(1).getComponent<px::Image>()) << w.zoneTag << ": child 1 is the reload bar";
    }
    // The rack is found by position: it is the second child of the weapon, and each of its direct
    // children counts as one arrow.
    EXPECT_EQ(gm_->rainOfArrows->child(1).children().size(), 20u);
}

TEST_F(LevelScene, EverySpriteIsOneTheRendererKnows) {
    auto known = [](const std::string& name) {
        for (const char* builtIn : {"", "white", "circle", "ring", "softCircle", "rounded"})
            if (name == builtIn) return true;
        return std::filesystem::exists(px::resources().root() + "/sprites/" + name + ".png");
    };
    // Inactive objects are included, so a missing picture on a locked site or hidden panel is
    // found before a player unlocks it. The failure message gives the object's path and the sprite
    // name.
    for (auto& s : px::scene().findObjectsOfType<px::SpriteRenderer>(true))
        EXPECT_TRUE(known(s->sprite)) << s->gameObject().path() << ": " << s->sprite;
    for (auto& i : px::scene().findObjectsOfType<px::Image>(true))
        EXPECT_TRUE(known(i->sprite)) << i->gameObject().path() << ": " << i->sprite;
}

// Every template under assets/templates builds on its own.
TEST(Templates, EveryTemplateInstantiates) {
    test::resetEngine();
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(px::resources().root() + "/templates")) {
        if (entry.path().extension() != ".json") continue;
        // Template names carry no extension: a file Chariot.json becomes templates/Chariot.
        std::string path = "templates/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        // Not fatal, so one broken template is reported and the rest are still tried. The trace
        // above adds the path to the message.
        EXPECT_NO_THROW(px::instantiate(px::Template(path))) << path;
        ++count;
    }
    // Without this, a folder holding no JSON files would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

TEST(Layouts, EachLevelHasEnemySoldiersOnlyGrowingInNumber) {
    // Carries the soldier count from one level to the next across the engine resets. Starting from
    // 0 lets the first layout pass with any number.
    size_t previous = 0;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("layout " + std::to_string(level));
        // Clears the former layout first, since the search by tag below goes over the whole scene
        // and would otherwise count its soldiers too.
        test::resetEngine();
        px::GameObject* root = nullptr;
        ASSERT_NO_THROW(root = &px::instantiate(px::Template(GameManager::kLayoutPrefix + std::to_string(level))));
        EXPECT_EQ(root->name, "EnemyLevel" + std::to_string(level));
        EXPECT_EQ(root->transform().localPosition(), px::Vec3{}) << "placed at the enemy post itself";
        auto& soldiers = root->children();
        EXPECT_GE(soldiers.size(), previous) << "no layout has fewer soldiers than the one before";
        previous = soldiers.size();
        // Equal counts, with each child tagged Enemy below, mean that no part deeper inside a
        // soldier has the tag and that no soldier is switched off, as the search leaves inactive
        // objects out.
        EXPECT_EQ(px::scene().findAllWithTag("Enemy").size(), soldiers.size());
        for (auto* s : soldiers) {
            EXPECT_EQ(s->tag, "Enemy") << s->name;
            EXPECT_EQ(s->layer, 12) << s->name;
            ASSERT_EQ(s->children().size(), 4u) << s->name << ": figure, shield, spear, sword";
            EXPECT_EQ(s->child(3).tag, "EnemySword");
            // Spear and sword are children 2 and 3. Unequal switches mean exactly one is on, so
            // both shown or both hidden fails.
            EXPECT_NE(s->child(2).activeSelf(), s->child(3).activeSelf()) << s->name << " holds one weapon";
        }
    }
    // After the loop this holds the count of layout 20, so the last level needs at least 21
    // soldiers.
    EXPECT_GT(previous, 20u);
}

}  // namespace
