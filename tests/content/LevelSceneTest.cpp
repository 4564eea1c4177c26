// The shipped level scene: it loads, and its objects carry the names, tags, child layouts, list lengths
// and references that the game's components rely on; its first second on each level that switches on
// something new runs without an error.
#include "content/ContentChecks.h"
#include "game/army/BarracksHandler.h"
#include "game/army/BarracksUpgradeHandler.h"
#include "game/army/PositionSlot.h"
#include "game/army/RankHandler.h"
#include "game/economy/EnemyFloorHandler.h"
#include "game/economy/FloorHandler.h"
#include "game/economy/GeneratorHandler.h"
#include "game/economy/ShieldExchangeHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/hero/Controls.h"
#include "game/hero/ShieldStackHandler.h"
#include "game/level/AnalyticsHandler.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CameraFollow.h"
#include "game/siege/CameraShake.h"
#include "game/siege/CatapultHandler.h"
#include "game/units/AttackHandler.h"
#include "game/units/BossHandler.h"
#include "game/units/SpartanHandler.h"
#include "game/units/WallHandler.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/Collider.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using phalanx::GameManager;

// No test of this fixture steps a frame, so they see the objects as the scene wires them, before
// the level start fills lists or switches things on.
class LevelScene : public ::testing::Test {
protected:
    // The controller is asserted here so that the tests can dereference gm_ without a check:
    // GoogleTest does not run a test's body after a fatal failure in SetUp.
    void SetUp() override {
        test::resetEngine();
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        gm_ = px::scene().findPath("GameManager")->getComponent<GameManager>();
        ASSERT_TRUE(gm_);
    }
    // Gives null for a path that does not exist, and finds switched-off objects too, such as the
    // bosses, which wait inactive under their parent.
    static px::GameObject* at(const std::string& path) { return px::scene().findPath(path); }
    px::Ref<GameManager> gm_;
};

// The names are part of the contract with the game's code, so renaming one of these objects in the
// scene must fail here before a lookup comes back empty in play.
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
        // A missing object ends the test at once, since the next line reads through the pointer; a
        // wrong tag is merely recorded and the remaining names are still checked.
        ASSERT_TRUE(o) << n.name;
        EXPECT_EQ(o->tag, n.tag) << n.name;
    }
    EXPECT_TRUE(at("Player")->getComponent<phalanx::CharacterHandler>());
    EXPECT_TRUE(at("MainCamera")->getComponent<px::Camera>());
    EXPECT_TRUE(at("ShieldMixedStack")->getComponent<phalanx::ShieldStackHandler>());
    EXPECT_TRUE(gm_->analyticsHandler);
    EXPECT_EQ(gm_->characterHandler->gameObject().name, "Player");
    EXPECT_GE(at("Rank")->children().size(), 2u) << "the rank area's second child takes the paid shields";
    // The formation test further down holds the same two holders to the last entry of
    // RankHandler::kPlacesByRank, so a change of that table needs this number changed as well.
    EXPECT_EQ(at("PositionSpearHandler")->children().size(), 23u) << "one place per formation slot at the highest rank";
    EXPECT_EQ(at("PositionSwordHandler")->children().size(), 23u);
}

// Goes through the fields that GameManager registers instead of naming them, so a reference added
// and described later is checked without a change here, unless it belongs among the runtime names.
TEST_F(LevelScene, EveryReferenceOfTheLevelControllerIsSet) {
    // Lists filled at level start, and the boss chosen then, start empty; every other reference and
    // scene list is wired in the scene.
    const std::vector<std::string> runtime = {"enemyList", "wallList", "playerArmyList", "Boss", "BossTargetList", "BossObj"};
    // The registered type lists its fields with a writer for each, which is what lets the loop
    // read them all as JSON.
    const px::TypeInfo* info = px::registry().find("GameManager");
    ASSERT_TRUE(info);
    for (const px::FieldInfo& f : info->fields) {
        nlohmann::ordered_json v = f.write(*gm_);
        // The written JSON tells a reference by its form: null, a string, or a list that is empty
        // or starts with a string. A list of object paths is therefore checked, while a number, a
        // flag or a list of numbers is passed over. An empty list counts as a reference, as it has
        // no element to show its kind; v[0] is read only after that test.
        bool isReference = v.is_null() || v.is_string() || (v.is_array() && (v.empty() || v[0].is_string()));
        if (!isReference) continue;
        bool isRuntime = std::find(runtime.begin(), runtime.end(), f.name) != runtime.end();
        if (isRuntime) {
            // For a JSON string empty() is false, so a runtime reference that somebody wired in
            // the scene fails here, as does a list with an entry in it.
            EXPECT_TRUE(v.is_null() || v.empty()) << f.name << " starts empty";
        } else {
            EXPECT_FALSE(v.is_null() || (v.is_array() && v.empty())) << f.name << " is not wired in the scene";
        }
    }
    // One colour for each band of levels; a list longer or shorter than five fails.
    EXPECT_EQ(gm_->groundColorList.size(), 5u);
    EXPECT_GE(gm_->groundMesh->materials.size(), 2u) << "the ground's second material takes the band's colour";
    EXPECT_EQ(gm_->enemyHandlerTransform->children().size(), 0u) << "the layout arrives at level start";
}

// Checks the state that the level start builds on: what it may switch on must be off in the file,
// and the locks that stand in for three of the sites must show.
TEST_F(LevelScene, UnlockablesStartOffAndTheBossesAreTheFiveOfTheList) {
    // The loop runs over the addresses of the references, which avoids copying them; hence the
    // double dereference below.
    for (auto* r : {&gm_->BarracksSword, &gm_->BarracksSpear2, &gm_->BarracksSword2, &gm_->BarracksChariot, &gm_->BarracksChariot2,
                    &gm_->positionCharoitHandler, &gm_->positionCharoitHandler2, &gm_->catapult, &gm_->rainOfArrows,
                    &gm_->shieldExchangeStructure, &gm_->spearWeaponStructure, &gm_->swordWeaponStructure})
        EXPECT_FALSE((*r)->activeSelf()) << (*r)->name;
    for (auto* r : {&gm_->shieldExchangeLock, &gm_->spearWeaponLock, &gm_->swordWeaponLock})
        EXPECT_TRUE((*r)->activeSelf()) << (*r)->name;
    // The first spear barracks site is the exception among the barracks sites: the scene itself
    // has it switched on.
    EXPECT_TRUE(at("SpearBarracksSite1")->activeSelf());

    // The exact count is fatal, so the checks on each boss cannot pass for want of bosses.
    ASSERT_EQ(gm_->BossList.size(), 5u);
    for (auto& b : gm_->BossList) {
        EXPECT_EQ(b->tag, "Boss");
        EXPECT_FALSE(b->activeSelf()) << b->name << " waits for its level";
        EXPECT_NE(b->layer(), 12) << "layer 12 is for enemy soldiers only";
    }
    // The search by tag passes over switched-off objects. All five bosses carry the tag, as
    // checked above, so an empty result means that none of them is active in the scene.
    EXPECT_TRUE(px::scene().findAllWithTag("Boss").empty());
    auto walls = px::scene().findAllWithTag("Walls");
    // Unlike the bosses, the walls are active from the start, so the tag search has to find all
    // three.
    EXPECT_EQ(walls.size(), 3u);
    for (auto* w : walls) {
        auto mesh = w->getComponent<px::MeshRenderer>();
        ASSERT_TRUE(mesh) << w->name;
        EXPECT_EQ(mesh->materials.size(), 2u) << "wood and tips";
    }
    // A soldier left in the scene by hand would stand among those of every level's layout.
    EXPECT_TRUE(px::scene().findAllWithTag("Enemy").empty()) << "enemy soldiers come from the layouts";
}

// The code that takes payments and shows prices reaches these parts by child index, so the order
// of a site's children matters as much as their presence.
TEST_F(LevelScene, BuildSitesHaveTheirPaymentPointAndPriceLabel) {
    struct Site {
        // A pointer to a member of GameManager lets the table name the field, and the loop below
        // reads it from the loaded controller.
        px::Ref<px::GameObject> GameManager::*field;
        const char* tag;
    };
    // The first spear site is fetched by its path; the other eight follow from the controller's
    // fields, so an unset field shows up as a null site.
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
        // Catches both a wrong path for the first site and a reference left unset in the
        // controller.
        ASSERT_TRUE(site);
        EXPECT_EQ(site->tag, tag) << site->name;
        // Fatal because the next check reads child 1, which needs at least two children.
        ASSERT_GE(site->children().size(), 2u) << site->name;
        EXPECT_TRUE(site->child(1).child(0).getComponent<px::Text>()) << site->name << ": child 1's first child shows the price";
    }
}

// The order of the children is the order in the pile, so the test reads from the back: the box is
// last, the arrow next to last, and whatever comes before them must be a shield of either side.
TEST_F(LevelScene, ThePileHoldsShieldsThenTheArrowThenTheBox) {
    auto& kids = gm_->shieldMixedStack->children();
    // With fewer than three children the index size minus 2 could wrap round, since sizes are
    // unsigned.
    ASSERT_GE(kids.size(), 3u);
    EXPECT_EQ(kids.back()->name, "PandorasBox");
    EXPECT_GE(kids.back()->children().size(), 2u) << "the box's second child is turned shut";
    EXPECT_EQ(kids[kids.size() - 2]->name, "Arrow");
    // Written as i + 2 < size to keep the unsigned arithmetic from going below zero. With five
    // children i takes 0, 1 and 2, leaving out the arrow at 3 and the box at 4.
    for (size_t i = 0; i + 2 < kids.size(); ++i)
        EXPECT_TRUE(kids[i]->tag == "ArmyShield" || kids[i]->tag == "EnemyShield") << kids[i]->name;
}

// Many of these checks concern the structure that components take for granted, such as which
// object is whose child, and would not show as an error when the scene loads.
TEST_F(LevelScene, HeroJoystickAndHudAreLaidOutAsTheirComponentsRead) {
    auto hero = gm_->characterHandler;
    // The holder rides on the hero's back at a height of its own of 0, since every shield placement
    // adds the holder's height once more.
    EXPECT_EQ(hero->shieldHolder->getComponentInParent<phalanx::CharacterHandler>(), hero);
    EXPECT_EQ(hero->shieldHolder->transform().localPosition().y, 0);
    // The bar is drawn by its fill amount, and a horizontal fill is what makes it shrink along its
    // length.
    EXPECT_EQ(hero->healthBarFill->fillMethod, px::Image::Horizontal);
    EXPECT_FALSE(hero->powerUpCircle->activeSelf());
    EXPECT_FALSE(hero->healFx->activeSelf());
    EXPECT_TRUE(hero->bloodFx && hero->enemyShieldPrefab);

    // Asks for inactive objects as well, so the joystick is found whatever state its panel is
    // saved in.
    auto joystick = px::scene().findObjectOfType<phalanx::Controls>(true);
    ASSERT_TRUE(joystick);
    // The ring's rest place is anchored on the HUD, so it stays where the thumb expects at any size.
    auto ring = joystick->outerJoyStick->getComponent<px::RectTransform>();
    ASSERT_TRUE(ring);
    // With both anchors at one point the ring does not stretch with the screen, and sizeDelta is
    // its whole size, which the height check below relies on.
    EXPECT_EQ(ring->anchorMin, ring->anchorMax);
    EXPECT_EQ(ring->anchorMin.y, 0) << "measured from the bottom of the screen";
    // The ring reaches half its height below its anchored position: one 300 high has to sit more
    // than 150 above the bottom edge.
    EXPECT_GT(ring->anchoredPosition.y, ring->sizeDelta.y / 2) << "the whole ring on the screen";
    EXPECT_TRUE(test::carries(hero->mySwordCollider->gameObject(), "PlayerWeaponHandler"));
    EXPECT_EQ(hero->mySwordCollider->gameObject().tag, "CharacterSword");
    EXPECT_EQ(joystick->innerJoyStick->parent(), joystick->outerJoyStick.get()) << "the knob is a child of the ring";
    // The ring must be the very first child of the joystick's object, not just somewhere below it.
    EXPECT_EQ(&joystick->gameObject().child(0), joystick->outerJoyStick.get());
    EXPECT_FALSE(joystick->outerJoyStick->activeSelf());
    EXPECT_TRUE(joystick->canvasTransform && joystick->gameManager);

    EXPECT_EQ(gm_->spartanFillBar->fillMethod, px::Image::Horizontal);
    EXPECT_FLOAT_EQ(gm_->spartanFillBar->fillAmount, 0);
    EXPECT_TRUE(gm_->spartanFillBar->gameObject().getComponent<px::RectTransform>());
    // The panel's parent is what moves, so it needs a rectangle of its own in addition to the
    // panel's.
    EXPECT_TRUE(gm_->winPanel->parent()->getComponent<px::RectTransform>()) << "the overlay slides by its parent's rectangle";
    EXPECT_TRUE(gm_->helpTxt->getComponentInChildren<px::Text>());
    EXPECT_GE(gm_->captureArea->children().size(), 2u);
    EXPECT_FALSE(gm_->captureArea->activeSelf());
    EXPECT_EQ(gm_->captureArea->tag, "CaptureArea");
    // Two fields differ only in the case of their first letter: one refers to the object, the
    // other to a component. Both have to lead to the same capture area.
    EXPECT_EQ(&gm_->CaptureArea->gameObject(), gm_->captureArea.get());

    // A hint saved switched on would show from the first frame, whatever the level.
    for (auto* hint : {&gm_->tutorial, &gm_->catapultTutorial, &gm_->collectShieldTutorial, &gm_->buildBarracksTutorial,
                       &gm_->rankUpTutorial, &gm_->attackTutorial, &gm_->barracksRankUpTutorial}) {
        EXPECT_FALSE((*hint)->activeSelf()) << (*hint)->name;
        // The hints are off, so the search must include inactive objects to reach their text.
        EXPECT_TRUE((*hint)->getComponentInChildren<px::Text>(true)) << (*hint)->name << " has its text";
    }
    // Gathers what every button in the scene is bound to, hidden ones included, so the check does
    // not depend on where a button lies or what it is called.
    std::vector<std::string> bound;
    for (auto& b : px::scene().findObjectsOfType<px::Button>(true)) bound.push_back(b->onClick);
    for (const char* op : {"GameManager.NextLevel", "GameManager.Restart", "AttackHandler.Attack"})
        EXPECT_NE(std::find(bound.begin(), bound.end(), op), bound.end()) << op;
}

// Both weapons share one layout, so one loop covers them: a child with the firing zone's tag,
// whose own second child is the reload bar.
TEST_F(LevelScene, SiegeWeaponsHaveTheirZonesAndTheRackOfTwentyArrows) {
    struct Weapon {
        px::GameObject* object;
        const char* zoneTag;
    };
    for (const Weapon& w : {Weapon{gm_->catapult.get(), "CatapultTrigger"}, Weapon{gm_->rainOfArrows.get(), "ArrowRainTrigger"}}) {
        px::GameObject* zone = nullptr;
        // The zone is found by tag among the direct children, so its place in the order is free,
        // unlike that of the reload bar inside it.
        for (auto* c : w.object->children())
            if (c->tag == w.zoneTag) zone = c;
        ASSERT_TRUE(zone) << w.zoneTag;
        ASSERT_GE(zone->children().size(), 3u) << w.zoneTag;
        EXPECT_TRUE(zone->child(1).getComponent<px::Image>()) << w.zoneTag << ": child 1 is the reload bar";
    }
    // The battery's second child is the rack, and its children are the arrows; twenty is the exact
    // number.
    EXPECT_EQ(gm_->rainOfArrows->child(1).children().size(), 20u);
}

// Covers hidden objects as well, because a wrong name there would not be noticed until the object
// is switched on during play.
TEST_F(LevelScene, EverySpriteIsOneTheRendererKnows) {
    for (auto& s : px::scene().findObjectsOfType<px::SpriteRenderer>(true))
        EXPECT_TRUE(test::knownSprite(s->sprite)) << s->gameObject().path() << ": " << s->sprite;
    // Images on a canvas are a component type of their own, so the pass over the sprite renderers
    // does not reach them.
    for (auto& i : px::scene().findObjectsOfType<px::Image>(true))
        EXPECT_TRUE(test::knownSprite(i->sprite)) << i->gameObject().path() << ": " << i->sprite;
}

// The components of the army, the units, the economy and the siege weapons, on the scene objects that
// the level's code looks up, with the tags the hero's zones and the level start test.
TEST_F(LevelScene, EachStructureAndZoneCarriesItsComponentAndTag) {
    // One row may ask for a component, a tag or both; an object with two components, like the
    // camera, takes two rows.
    struct Carrier {
        const char* path;
        const char* component;  // nullptr: only the tag is required
        const char* tag;        // nullptr: any tag
    };
    // Paths with a slash name children, so a zone or boss moved to another parent fails even if
    // its name is kept.
    const Carrier carriers[] = {
        {"Rank", "RankHandler", "RankArea"},
        {"AttackArea", "AttackHandler", "AttackArea"},
        {"MainCamera", "CameraFollow", nullptr},
        {"MainCamera", "CameraShake", nullptr},
        {"Catapult", "CatapultHandler", nullptr},
        {"Catapult/CatapultTrigger", nullptr, "CatapultTrigger"},
        {"RainOfArrows", "ArrowRainHandler", nullptr},
        {"RainOfArrows/ArrowRainTrigger", nullptr, "ArrowRainTrigger"},
        {"SpearBarracksSite1", "StructureHandler", "Barracks"},
        {"SpearBarracksSite2", "StructureHandler", "Barracks"},
        {"SwordBarracksSite1", "StructureHandler", "Barracks"},
        {"SwordBarracksSite2", "StructureHandler", "Barracks"},
        {"ChariotBarracksSite1", "StructureHandler", "Barracks"},
        {"ChariotBarracksSite2", "StructureHandler", "Barracks"},
        {"ShieldExchangeSite", "ShieldExchangeHandler", "ShieldExchangeStructure"},
        {"SpearWeaponSite", "WeaponGeneratorHandler", "WeaponStructure"},
        {"SwordWeaponSite", "WeaponGeneratorHandler", "WeaponStructure"},
        {"PlayerFloor", "FloorHandler", nullptr},
        {"EnemyFloor", "EnemyFloorHandler", nullptr},
        {"Wall1", "WallHandler", "Walls"},
        {"Wall2", "WallHandler", "Walls"},
        {"Wall3", "WallHandler", "Walls"},
        {"Bosses/BossGuard", "BossHandler", "Boss"},
        {"Bosses/BossBerserker", "BossHandler", "Boss"},
        {"Bosses/BossWarlord", "BossHandler", "Boss"},
        {"Bosses/BossTitan", "BossHandler", "Boss"},
        {"Bosses/BossKing", "BossHandler", "Boss"},
    };
    for (const Carrier& c : carriers) {
        SCOPED_TRACE(c.path);
        px::GameObject* o = at(c.path);
        ASSERT_TRUE(o);
        if (c.component) {
            // The component is given by its registered name, which lets the table hold it as text;
            // a name that is not on the object simply fails.
            EXPECT_TRUE(test::carries(*o, c.component)) << c.component;
        }
        if (c.tag) {
            EXPECT_EQ(o->tag, c.tag);
        }
    }
    // Every wall, and nothing else, carries the walls' tag; the boss list is the five in level order.
    for (auto* w : px::scene().findAllWithTag("Walls")) EXPECT_TRUE(w->getComponent<phalanx::WallHandler>()) << w->name;
    // Comparing the whole list checks the names, their number and their order in one step, so two
    // bosses swapped in the scene fail too.
    std::vector<std::string> bosses;
    for (auto& b : gm_->BossList) bosses.push_back(b->name);
    EXPECT_EQ(bosses, (std::vector<std::string>{"BossGuard", "BossBerserker", "BossWarlord", "BossTitan", "BossKing"}));
}

// Ties the scene to the tables in RankHandler: the places are laid out by hand in the scene, while
// the number needed at each rank stands in the code.
TEST_F(LevelScene, TheFormationHasAPlaceForEverySoldierAtTheHighestRank) {
    using phalanx::RankHandler;
    auto rank = at("Rank")->getComponent<RankHandler>();
    ASSERT_TRUE(rank);
    // Compares object pointers, so a second holder with the same name or layout would not do.
    EXPECT_EQ(rank->positionSpearHolder.get(), at("PositionSpearHandler"));
    EXPECT_EQ(rank->positionChariotHolder.get(), gm_->positionCharoitHandler.get());
    EXPECT_EQ(rank->positionChariot2Holder.get(), gm_->positionCharoitHandler2.get());
    // Pairs a holder's field in RankHandler with the number of places it needs, so spear, sword
    // and both chariot holders go through the same checks.
    struct Holder {
        px::Ref<px::GameObject> RankHandler::*field;
        size_t places;
    };
    // The last entry of each table belongs to the highest rank. The cast to size_t keeps the
    // comparison with the child count between unsigned values.
    for (const Holder& h : {Holder{&RankHandler::positionSpearHolder, size_t(RankHandler::kPlacesByRank.back())},
                            Holder{&RankHandler::positionSwordHolder, size_t(RankHandler::kPlacesByRank.back())},
                            Holder{&RankHandler::positionChariotHolder, size_t(RankHandler::kChariotPlacesByRank.back())},
                            Holder{&RankHandler::positionChariot2Holder, size_t(RankHandler::kChariotPlacesByRank.back())}}) {
        px::GameObject& holder = *((*rank).*h.field);
        SCOPED_TRACE(holder.name);
        // The count has to match exactly: too few places would leave soldiers without one, and
        // spare ones would never be used by the table.
        EXPECT_EQ(holder.children().size(), h.places);
        for (auto* place : holder.children()) {
            auto slot = place->getComponent<phalanx::PositionSlot>();
            ASSERT_TRUE(slot) << place->name;
            // A place saved as occupied would be lost to the formation before any soldier had
            // stood on it.
            EXPECT_FALSE(slot->hasOccupied);
            EXPECT_FALSE(place->activeSelf()) << place->name << " shows once it is listed";
        }
    }
    EXPECT_TRUE(rank->positionSpearList.empty() && rank->positionSwordList.empty() && rank->positionChariotList.empty() &&
                rank->positionChariot2List.empty())
        << "the free-place lists are filled at level start";
    // The rank area and the level controller must work on the same user data and hero; references
    // to different objects would let their views of the game drift apart.
    EXPECT_EQ(rank->userData.get(), gm_->userData.get());
    EXPECT_EQ(rank->gameManager.get(), gm_.get());
    EXPECT_EQ(rank->characterHandler.get(), gm_->characterHandler.get());
}

// The rank area has two parts: a permanent display of the current rank with its cost, and a banner
// that appears on a rank-up. The test checks each for its pieces and then for its starting state.
TEST_F(LevelScene, TheRankAreaHasANameAndIconForEveryRankAndABannerThatStartsHidden) {
    auto rank = at("Rank")->getComponent<phalanx::RankHandler>();
    ASSERT_TRUE(rank);
    // Names and icons are parallel lists with one entry for each rank, so both are held to the
    // same length.
    ASSERT_EQ(rank->rankList.size(), 8u);
    ASSERT_EQ(rank->rankIconList.size(), 8u);
    for (auto& icon : rank->rankIconList) EXPECT_TRUE(test::knownSprite(icon)) << icon;
    for (auto& name : rank->rankList) EXPECT_FALSE(name.empty());
    // The references lead into the area's own subtree, so a piece wired to a look-alike elsewhere
    // in the scene is found out.
    for (auto* part : {&rank->rankFill->gameObject(), &rank->rankIcon->gameObject(), &rank->rankText->gameObject(),
                       &rank->rankCostText->gameObject(), rank->shieldIcon.get(), rank->maxTxt.get()})
        EXPECT_TRUE(test::within(part, *at("Rank"))) << part->name << " belongs to the rank area";
    EXPECT_EQ(rank->rankFill->fillMethod, px::Image::Horizontal);
    EXPECT_TRUE(rank->shieldIcon->activeSelf());
    EXPECT_FALSE(rank->maxTxt->activeSelf()) << "shown at the highest rank only";

    // The banner's pieces start where the rank-up's tweens take them from: invisible, scaled to nothing,
    // the title below its resting height.
    EXPECT_FALSE(rank->rankPanel->activeSelf());
    // The pieces must hang below the panel, since switching the panel on is what brings them up
    // together.
    for (auto* part : {&rank->rankIconPanel->gameObject(), &rank->rankTitle->gameObject(), &rank->spearIcon->gameObject()})
        EXPECT_TRUE(test::within(part, *rank->rankPanel)) << part->name;
    EXPECT_EQ(rank->rankIconPanel->gameObject().transform().localScale(), px::Vec3{});
    EXPECT_EQ(rank->spearIcon->gameObject().transform().localScale(), px::Vec3{});
    // The icon is hidden twice over, by zero scale and by zero alpha, so both have to be animated
    // for it to appear.
    EXPECT_FLOAT_EQ(rank->spearIcon->color.a, 0);
    EXPECT_FLOAT_EQ(rank->rankTitle->color.a, 0);
    // 142 is the height at which the title comes to rest; if that end point changes, this bound
    // has to follow.
    EXPECT_LT(rank->rankTitle->gameObject().getComponent<px::RectTransform>()->anchoredPosition.y, 142);
}

// Follows the chain for each site: the site's type picks a template, the template gives a
// barracks, and the barracks gives a unit. Each link is built for real and compared with the
// table, so a wrong template anywhere along the way is caught.
TEST_F(LevelScene, EachBarracksSiteBuildsTheBarracksItsNameSays) {
    using phalanx::BarracksHandler;
    using phalanx::SpartanHandler;
    struct Site {
        const char* name;
        // Serves as the index into the name parts, the number fields and the site's template list
        // alike, so the three must keep the same order.
        int type;              // the site's structureType
        const char* barracks;  // the built barracks' name, by which the game knows it
        const char* kind;      // the barracks' production kind
    };
    const Site sites[] = {
        {"SpearBarracksSite1", 0, "SpearBarracks1", "SpartanSpear"}, {"SpearBarracksSite2", 0, "SpearBarracks2", "SpartanSpear"},
        {"SwordBarracksSite1", 1, "SwordBarracks1", "SpartanSword"}, {"SwordBarracksSite2", 1, "SwordBarracks2", "SpartanSword"},
        {"ChariotBarracksSite1", 2, "ChariotBarracks1", "Chariot"},  {"ChariotBarracksSite2", 2, "ChariotBarracks2", "Chariot2"},
    };
    const char* names[] = {"SpearBarracks", "SwordBarracks", "ChariotBarracks"};
    for (const Site& s : sites) {
        SCOPED_TRACE(s.name);
        auto site = at(s.name)->getComponent<phalanx::StructureHandler>();
        ASSERT_TRUE(site);
        EXPECT_EQ(static_cast<int>(site->StructureType), s.type);
        EXPECT_GT(site->cost, 0);
        // The price stands twice in the scene, as the cost and as the label's text; changing one
        // without the other fails here.
        EXPECT_EQ(site->gameObject().child(1).child(0).getComponent<px::Text>()->text, std::to_string(site->cost));
        EXPECT_EQ(site->userData.get(), gm_->userData.get());
        const int index[] = {site->spearBarracksIndex, site->swordBarracksIndex, site->chariotBarracksIndex};
        // Each site has three number fields, of which the one for its own type counts. For
        // SwordBarracksSite2 the type is 1, so names[1] is SwordBarracks, index[1] is 2, and the
        // result is SwordBarracks2.
        EXPECT_EQ(names[s.type] + std::to_string(index[s.type]), s.barracks);
        // Fatal, because the type is used as an index into this list right below.
        ASSERT_EQ(site->barracksPrefab.size(), 3u);

        // The barracks is instantiated but no frame is stepped, so the checks see the template's
        // starting state, before it grows.
        px::GameObject& built = px::instantiate(site->barracksPrefab[static_cast<size_t>(s.type)]);
        auto barracks = built.getComponent<BarracksHandler>();
        ASSERT_TRUE(barracks);
        EXPECT_EQ(barracks->SpartanType, s.kind);
        EXPECT_EQ(barracks->barracksType, s.type == 2 ? BarracksHandler::BarracksType::Chariot : BarracksHandler::BarracksType::Spartan);
        EXPECT_LT(built.transform().localScale().x, 1) << "it grows to full size when built";
        ASSERT_FALSE(built.children().empty());
        EXPECT_FALSE(built.child(0).activeSelf()) << "child 0 is switched on once grown";
        ASSERT_TRUE(barracks->ArmyBar);
        // The bar has to belong to this copy of the barracks; a reference to another one would
        // fill the wrong bar.
        EXPECT_TRUE(test::within(&barracks->ArmyBar->gameObject(), built));
        EXPECT_FLOAT_EQ(barracks->ArmyBar->fillAmount, 0);

        px::GameObject& unit = px::instantiate(barracks->armyPrefab);
        // A chariot is told by its tag, while a foot soldier is told by the type in its
        // SpartanHandler.
        if (s.type == 2) {
            EXPECT_EQ(unit.tag, "PlayerArmyChariot");
        } else {
            auto soldier = unit.getComponent<SpartanHandler>();
            ASSERT_TRUE(soldier);
            EXPECT_EQ(soldier->spartanType, s.type == 0 ? SpartanHandler::SpartanType::spear : SpartanHandler::SpartanType::sword);
        }

        // Spear and sword barracks carry an upgrade pad as a direct child; a chariot barracks has none,
        // since a pad under another name would take shields for nothing.
        px::GameObject* pad = nullptr;
        // Looks at direct children only, so a pad nested deeper counts as missing.
        for (auto* c : built.children())
            if (c->tag == "BarracksUpgrade") pad = c;
        if (s.type == 2) {
            EXPECT_FALSE(pad);
            // The checks that follow read through the pad, which a chariot barracks does not have.
            continue;
        }
        ASSERT_TRUE(pad);
        auto upgrade = pad->getComponent<phalanx::BarracksUpgradeHandler>();
        ASSERT_TRUE(upgrade);
        // The pad must refer to the barracks it was instantiated with, so that paying at one
        // barracks never upgrades another.
        EXPECT_EQ(upgrade->barracksHandler.get(), barracks.get());
        ASSERT_GE(pad->children().size(), 2u) << "child 0 takes the shields, child 1 holds the price";
        EXPECT_EQ(&upgrade->costText->gameObject(), &pad->child(1).child(0));
    }
}

// A site that the level start leaves off shows a lock of its own at its place until it starts, and
// the siege weapons do the same; a lock inside the switched-off object could never be seen.
TEST_F(LevelScene, SitesAndSiegeWeaponsStillOffShowALockAtTheirPlace) {
    // Pairs every lockable object with its lock, gathered by component type, so a new site of one
    // of these types joins the check by itself and shows up in the count below.
    std::vector<std::pair<px::GameObject*, px::GameObject*>> locks;
    for (auto& s : px::scene().findObjectsOfType<phalanx::StructureHandler>(true)) locks.emplace_back(&s->gameObject(), s->lockPanel.get());
    for (auto& s : px::scene().findObjectsOfType<phalanx::ShieldExchangeHandler>(true)) locks.emplace_back(&s->gameObject(), s->lockPanel.get());
    for (auto& s : px::scene().findObjectsOfType<phalanx::WeaponGeneratorHandler>(true)) locks.emplace_back(&s->gameObject(), s->lockPanel.get());
    for (auto& s : px::scene().findObjectsOfType<phalanx::CatapultHandler>(true)) locks.emplace_back(&s->gameObject(), s->lockPanel.get());
    for (auto& s : px::scene().findObjectsOfType<phalanx::ArrowRainHandler>(true)) locks.emplace_back(&s->gameObject(), s->lockPanel.get());
    // Six barracks sites, one shield exchange, two weapon sites, the catapult and the arrow
    // battery.
    EXPECT_EQ(locks.size(), 11u);
    for (auto [owner, lock] : locks) {
        SCOPED_TRACE(owner->name);
        // An object that is already on, like the first spear site, needs no lock and may have
        // none.
        if (owner->activeSelf()) continue;
        ASSERT_TRUE(lock);
        // A lock without a parent depends on no other object's switch, so its own active flag
        // decides whether it shows.
        EXPECT_FALSE(lock->parent());
        EXPECT_TRUE(lock->activeSelf());
        // Position is compared in the ground plane alone; the lock may stand at another height
        // than its site.
        EXPECT_FLOAT_EQ(lock->transform().position().x, owner->transform().position().x);
        EXPECT_FLOAT_EQ(lock->transform().position().z, owner->transform().position().z);
    }
    // The controller keeps its own references to these three locks. They must be the same objects
    // as the sites' own, or one side would act on a lock that the other does not know.
    EXPECT_EQ(gm_->shieldExchangeStructure->getComponent<phalanx::ShieldExchangeHandler>()->lockPanel.get(), gm_->shieldExchangeLock.get());
    EXPECT_EQ(gm_->spearWeaponStructure->getComponent<phalanx::WeaponGeneratorHandler>()->lockPanel.get(), gm_->spearWeaponLock.get());
    EXPECT_EQ(gm_->swordWeaponStructure->getComponent<phalanx::WeaponGeneratorHandler>()->lockPanel.get(), gm_->swordWeaponLock.get());
}

// The forge's code reaches its parts by child index, so the test pins the positions: child 0 holds
// the deposit bays one level down, child 1 the crate bays, child 2 the part shown after building,
// child 9 the pick-up point.
TEST_F(LevelScene, WeaponSitesBuildAForgeWithItsBaysPickUpPointAndCrates) {
    using phalanx::WeaponGeneratorHandler;
    struct Forge {
        px::Ref<px::GameObject> GameManager::*site;
        // Both weapon sites use the same component, and this value is what tells the spear forge
        // from the sword forge.
        WeaponGeneratorHandler::structureType type;
    };
    for (const Forge& f : {Forge{&GameManager::spearWeaponStructure, WeaponGeneratorHandler::structureType::spear},
                           Forge{&GameManager::swordWeaponStructure, WeaponGeneratorHandler::structureType::sword}}) {
        auto site = ((*gm_).*f.site)->getComponent<WeaponGeneratorHandler>();
        ASSERT_TRUE(site);
        SCOPED_TRACE(site->gameObject().name);
        EXPECT_EQ(site->StructureType, f.type);
        EXPECT_GT(site->cost, 0);
        EXPECT_EQ(site->gameObject().child(1).child(0).getComponent<px::Text>()->text, std::to_string(site->cost));

        // Taken from the site's own reference, so a site wired to the wrong template fails in the
        // checks on the forge.
        px::GameObject& forge = px::instantiate(site->weaponGeneratorPrefab);
        auto generator = forge.getComponent<phalanx::GeneratorHandler>();
        ASSERT_TRUE(generator);
        EXPECT_EQ(forge.tag, "Generator");
        EXPECT_LT(forge.transform().localScale().x, 1) << "it grows to full size when built";
        // Fatal, as the checks below read children by index, the highest of them being child 2.
        ASSERT_GE(forge.children().size(), 10u) << "child 9 is the pick-up point";
        ASSERT_GE(forge.child(0).children().size(), 2u);
        EXPECT_GE(forge.child(0).child(1).children().size(), size_t(phalanx::GeneratorHandler::kDepositBayCount));
        // Exactly one child for each crate bay, whereas the deposit holder above may have more
        // children than bays.
        EXPECT_EQ(forge.child(1).children().size(), size_t(phalanx::GeneratorHandler::kCrateBayCount));
        EXPECT_FALSE(forge.child(2).activeSelf()) << "switched on once built";
        for (auto* part : {generator->refOb.get(), &generator->resourceTxt->gameObject(), &generator->smokeFx->gameObject(), &generator->flameFx->gameObject()})
            EXPECT_TRUE(test::within(part, forge)) << part->name;
        // The name is also checked for being non-empty, so the crate's picture cannot be left
        // unset.
        EXPECT_TRUE(test::knownSprite(generator->spearSprite) && !generator->spearSprite.empty());
        EXPECT_TRUE(test::knownSprite(generator->swordSprite) && !generator->swordSprite.empty());
        // Both crates come from one template, so the picture is what tells a spear crate from a
        // sword crate.
        EXPECT_NE(generator->spearSprite, generator->swordSprite);
        px::GameObject& crate = px::instantiate(generator->weaponOb);
        EXPECT_TRUE(crate.child(0).child(0).getComponent<px::SpriteRenderer>()) << "the crate's picture";
    }

    // The exchange is built like the forge but has its own child layout, so it is checked
    // separately by its own indices.
    auto exchange = gm_->shieldExchangeStructure->getComponent<phalanx::ShieldExchangeHandler>();
    ASSERT_TRUE(exchange);
    EXPECT_GT(exchange->cost, 0);
    px::GameObject& built = px::instantiate(exchange->shieldExchangePrefab);
    EXPECT_EQ(built.tag, "Exchange");
    EXPECT_LT(built.transform().localScale().x, 1);
    ASSERT_GE(built.children().size(), 3u);
    EXPECT_GE(built.child(0).children().size(), 3u) << "the first child's third child takes the shields in";
    EXPECT_FALSE(built.child(2).activeSelf()) << "switched on once built";
}

// Measures the grids from the handlers' numbers instead of laying them, and instantiates a single
// tile for each side.
TEST_F(LevelScene, FloorsLayTilesOfTheirSideWithGroutAndFace) {
    auto own = at("PlayerFloor")->getComponent<phalanx::FloorHandler>();
    auto enemy = at("EnemyFloor")->getComponent<phalanx::EnemyFloorHandler>();
    ASSERT_TRUE(own && enemy);
    EXPECT_TRUE(enemy->enemyTileList.empty());
    // The two floor handlers are unrelated types with the same fields; copying what matters into
    // one struct lets a single loop check both.
    struct Floor {
        float rows, columns, x, z;
        px::GameObject* holder;
        // A pointer into the handler, which stays valid because the scene keeps the handler alive
        // for the length of the test.
        const px::Template* tile;
        const char* marker;
        int layer;
    };
    for (const Floor& f : {Floor{own->rowCount, own->columnCount, own->tileSpacingX, own->tileSpacingZ, own->tileHolder.get(),
                                 &own->tilePrefab, "PlayerTile", 0},
                           Floor{enemy->rowCount, enemy->columnCount, enemy->tileSpacingX, enemy->tileSpacingZ,
                                 enemy->tileHolder.get(), &enemy->tilePrefab, "EnemyTile", 8}}) {
        SCOPED_TRACE(f.marker);
        EXPECT_GT(f.rows, 0);
        EXPECT_GT(f.columns, 0);
        ASSERT_TRUE(f.holder);
        px::GameObject& tile = px::instantiate(*f.tile);
        EXPECT_TRUE(test::carries(tile, f.marker));
        // Own tiles are on layer 0 and the enemy's on layer 8, so layers keep the two sides' tiles
        // apart.
        EXPECT_EQ(tile.layer(), f.layer);
        auto mesh = tile.getComponent<px::MeshRenderer>();
        ASSERT_TRUE(mesh);
        EXPECT_GE(mesh->materials.size(), 2u) << "grout and face";
        // The grid stays on the ground.
        EXPECT_GE(f.x, -16);
        // Rows run along +x one unit apart from the first tile: 20 rows starting at -9.5 end at
        // -9.5 + 20 - 1 = 9.5, well inside 16.
        EXPECT_LE(f.x + f.rows - 1, 16);
    }
    // The enemy's floor lies beyond the player's, without overlap (columns run along -z).
    EXPECT_LT(own->tileSpacingZ, enemy->tileSpacingZ - (enemy->columnCount - 1));
}

// Covers the links between the weapons' parts, which the earlier test of zones and rack leaves
// open, and the camera's link to the boulder.
TEST_F(LevelScene, SiegeWeaponsStartLoadedWithTheirPartsAndTheCameraWatchesTheBoulder) {
    auto catapult = gm_->catapult->getComponent<phalanx::CatapultHandler>();
    ASSERT_TRUE(catapult);
    // A weapon saved as unable to fire would begin the level as if it had just been used.
    EXPECT_TRUE(catapult->canFire);
    EXPECT_EQ(catapult->catapultFlinger->parent(), gm_->catapult.get());
    EXPECT_EQ(catapult->boulderRock->parent(), catapult->catapultFlinger.get()) << "the loaded boulder sits in the arm";
    EXPECT_EQ(catapult->CatapultTrigger->parent(), gm_->catapult.get());
    EXPECT_EQ(catapult->CatapultTrigger->tag, "CatapultTrigger");
    // The template itself is instantiated to look at its pieces, since the scene holds no debris.
    EXPECT_FALSE(px::instantiate(catapult->BoulderDebrisPrefab).children().empty()) << "the debris' children are its pieces";
    EXPECT_TRUE(catapult->boulderSmokeFx);

    auto rain = gm_->rainOfArrows->getComponent<phalanx::ArrowRainHandler>();
    ASSERT_TRUE(rain);
    EXPECT_TRUE(rain->canFire);
    EXPECT_TRUE(rain->arrowList.empty()) << "filled from the rack when the battery starts";
    EXPECT_EQ(rain->CatapultTrigger->parent(), gm_->rainOfArrows.get());
    EXPECT_EQ(rain->CatapultTrigger->tag, "ArrowRainTrigger");
    px::GameObject& arrow = px::instantiate(rain->arrowPrefab);
    EXPECT_EQ(arrow.tag, "RainOfArrows");
    EXPECT_FALSE(arrow.children().empty());
    // The bound comes from the battery's own rack size, so a larger rack calls for more aim points
    // in the target template.
    EXPECT_GE(px::instantiate(rain->targetPrefab).children().size(), size_t(phalanx::ArrowRainHandler::kRackSize))
        << "a spare aim point for every arrow";

    auto follow = at("MainCamera")->getComponent<phalanx::CameraFollow>();
    auto shake = at("MainCamera")->getComponent<phalanx::CameraShake>();
    ASSERT_TRUE(follow && shake);
    EXPECT_EQ(follow->target.get(), at("Player"));
    // The camera has to follow the same boulder object that sits in the catapult's arm, or it
    // would watch a rock that never flies.
    EXPECT_EQ(follow->boulderTarget.get(), catapult->boulderRock.get());
    EXPECT_EQ(follow->gameManager.get(), gm_.get());
    EXPECT_FALSE(shake->enabled()) << "the boulder's landing switches it on";
    EXPECT_GT(shake->shakeDuration, 0);
    // Bounded by the camera shake's own constant, so a longer duration set in the scene is caught
    // against the code.
    EXPECT_LE(shake->shakeDuration, phalanx::CameraShake::kActivationSeconds);
}

// Checks both halves of the button's binding, the operation's name and the object it is called on;
// either one alone would leave the button without effect.
TEST_F(LevelScene, TheAttackButtonCallsTheAttackAreasAttackOrder) {
    auto attack = at("AttackArea")->getComponent<phalanx::AttackHandler>();
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->gameManager.get(), gm_.get());
    EXPECT_EQ(attack->characterHandler.get(), gm_->characterHandler.get());
    auto button = gm_->AttackBtn->getComponent<px::Button>();
    ASSERT_TRUE(button);
    // The binding is text in the form component, dot, operation, so renaming either in the code
    // must be followed in the scene.
    EXPECT_EQ(button->onClick, "AttackHandler.Attack");
    // The target has to be the object that carries the AttackHandler, which the first lines of
    // this test establish.
    EXPECT_EQ(button->target.get(), at("AttackArea"));
}

// Every zone the hero stands in is a trigger volume on the object that carries the zone's tag: the
// rank area, the attack area, the firing zones and the build sites in the scene, and the upgrade pads,
// the exchange and the forge that building adds.
TEST_F(LevelScene, EveryZoneIsATriggerVolume) {
    std::vector<px::GameObject*> zones;
    // A path that is not found puts a null in the list; the loop below reports it.
    for (const char* path : {"Rank", "AttackArea", "Catapult/CatapultTrigger", "RainOfArrows/ArrowRainTrigger"}) zones.push_back(at(path));
    for (auto& s : px::scene().findObjectsOfType<phalanx::StructureHandler>(true)) zones.push_back(&s->gameObject());
    zones.push_back(gm_->shieldExchangeStructure.get());
    zones.push_back(gm_->spearWeaponStructure.get());
    zones.push_back(gm_->swordWeaponStructure.get());
    // Chariot barracks are left out because they have no upgrade pad.
    for (const char* path : {"templates/SpearBarracks", "templates/SwordBarracks"}) {
        px::GameObject& barracks = px::instantiate(px::Template(path));
        for (auto* c : barracks.children())
            if (c->tag == "BarracksUpgrade") zones.push_back(c);
    }
    zones.push_back(&px::instantiate(px::Template("templates/ShieldExchange")));
    zones.push_back(&px::instantiate(px::Template("templates/WeaponGenerator")));
    // Four zones by path, six barracks sites, three other sites, two upgrade pads, and the
    // exchange and the forge. A pad lost from a template would show here, since the search above
    // adds nothing when it finds none.
    EXPECT_EQ(zones.size(), 17u);
    for (auto* z : zones) {
        ASSERT_TRUE(z);
        // The volume must be on the tagged object itself; a collider on a child would not count.
        auto box = z->getComponent<px::BoxCollider>();
        ASSERT_TRUE(box) << z->path();
        EXPECT_TRUE(box->isTrigger()) << z->path();
        // This is the collider's own switch, so it must be on even for a site whose object is
        // still off; otherwise switching the site on would leave it without a working zone.
        EXPECT_TRUE(box->enabled()) << z->path();
        EXPECT_NE(z->tag, "Untagged") << z->path();
    }
    // The ground carries the army and the navigation mesh.
    auto ground = gm_->groundMesh->gameObject().getComponent<px::NavMeshSource>();
    ASSERT_TRUE(ground);
    // Being a source of the mesh is not enough: a source that is not walkable would give the army
    // no ground to move on.
    EXPECT_TRUE(ground->walkable);
    EXPECT_TRUE(gm_->groundMesh->gameObject().getComponent<px::BoxCollider>());
}

// The level runs its first second on each level that switches on something new without an error line,
// so every component finds what it looks up.
TEST(LevelRun, TheFirstSecondOfEachUnlockLevelLogsNoError) {
    for (int level : {1, 3, 4, 7, 8, 13, 16, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        test::resetEngine();
        // A directory for each level keeps a save written in one round from being read in the
        // next.
        px::storage().setDataDir(test::tempDir("content-run-" + std::to_string(level)));
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        auto userData = px::scene().findObjectOfType<phalanx::UserData>(true);
        ASSERT_TRUE(userData);
        // Capturing begins after the load, so the lines examined are those logged while the level
        // is set and run.
        px::LogCapture log;
        // Set between the load and the first step, because the level start runs with the stepping
        // and must already find the level wanted.
        userData->level = level;
        userData->appMetricaLevel = level;
        // Sixty frames make up one second of game time.
        test::step(60);
        // Warnings and plain messages are let through; a failing line is reported with its text,
        // and the trace names the level.
        for (const px::LogLine& line : log.lines()) EXPECT_NE(line.level, px::LogLevel::Error) << line.text;
    }
    px::storage().setDataDir("");
}

}  // namespace
