// The shipped templates: every one builds, and units, weapons, missiles, effects and shields carry the
// components, tags, layers, volumes and parts that the game's components rely on.
#include "content/ContentChecks.h"
#include "game/army/BarracksHandler.h"
#include "game/army/PositionSlot.h"
#include "game/economy/GeneratorHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/units/BossHandler.h"
#include "game/units/ChariotHandler.h"
#include "game/units/SpartanEnemyHandler.h"
#include "game/units/SpartanHandler.h"
#include "game/units/WallHandler.h"
#include "platform/anim/Animator.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Widgets.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using phalanx::GameManager;

// Units are kinematic bodies (tweens, steps and their agent move them) with a trigger body volume
// that weapons report their hits on; the navigation agent waits switched off until the unit is placed.
// Hit volumes on weapons start switched off, for the attack clips to switch; thrown spears and arrows
// are moving triggers of their own.
TEST(Templates, UnitsAndMissilesHaveTheBodiesAndVolumesTheirHitsNeed) {
    // One row per unit template. The paths in hitVolumes are looked up from the unit's root with a
    // slash per level, so a chariot lists one sword for each rider while a foot soldier lists a
    // direct child.
    struct Unit {
        const char* path;
        std::vector<const char*> hitVolumes;  // children whose capsule the attack switches on
    };
    const Unit units[] = {
        {"templates/SpartanSpear", {"SwordHandler"}},
        {"templates/SpartanSword", {"SwordHandler"}},
        {"templates/EnemySoldier", {"Sword"}},
        {"templates/Boss", {"Weapon"}},
        {"templates/Chariot", {"Riders/Rider1/Sword", "Riders/Rider2/Sword"}},
        {"templates/Chariot2", {"Riders/Rider1/Sword", "Riders/Rider2/Sword"}},
    };
    for (const Unit& u : units) {
        SCOPED_TRACE(u.path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(u.path));
        auto rb = o.getComponent<px::Rigidbody>();
        // A failed ASSERT leaves the whole test function, not just this pass of the loop, so it is
        // kept for pointers that the next lines dereference. The flags use EXPECT, so one run
        // reports each wrong flag of a unit.
        ASSERT_TRUE(rb);
        EXPECT_TRUE(rb->isKinematic);
        auto capsule = o.getComponent<px::CapsuleCollider>();
        ASSERT_TRUE(capsule);
        EXPECT_TRUE(capsule->isTrigger());
        EXPECT_TRUE(capsule->enabled());
        auto agent = o.getComponent<px::NavAgent>();
        ASSERT_TRUE(agent);
        EXPECT_FALSE(agent->enabled());
        for (const char* path : u.hitVolumes) {
            px::Transform* t = o.transform().find(path);
            ASSERT_TRUE(t) << path;
            auto volume = t->gameObject().getComponent<px::CapsuleCollider>();
            ASSERT_TRUE(volume) << path;
            EXPECT_TRUE(volume->isTrigger()) << path;
            // The body volume above must start enabled and the weapon volume disabled. A weapon
            // volume that started enabled could report hits before any attack clip had switched it
            // on.
            EXPECT_FALSE(volume->enabled()) << path;
        }
    }
    // Missiles share the kinematic body and trigger capsule of the units, but here the capsule
    // sits on the root itself, because the whole object is the weapon. No navigation agent is
    // asked for.
    for (const char* path : {"templates/PlayerSpear", "templates/EnemySpear", "templates/ChariotSpear", "templates/RainArrow"}) {
        SCOPED_TRACE(path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(path));
        auto rb = o.getComponent<px::Rigidbody>();
        ASSERT_TRUE(rb);
        EXPECT_TRUE(rb->isKinematic);
        auto volume = o.getComponent<px::CapsuleCollider>();
        ASSERT_TRUE(volume);
        EXPECT_TRUE(volume->isTrigger());
    }
    // A wall blocks the hero and the agents with its body and takes the hits of the triggers that
    // touch its own volume, which reaches out to a sword swung from attack range.
    test::resetEngine();
    // The wall needs two box colliders with opposite roles: a trigger on the root for hits, and a
    // solid one on child 0 for blocking. Merging them into one collider would lose one of the two
    // roles.
    px::GameObject& wall = px::instantiate(px::Template("templates/Wall"));
    auto hits = wall.getComponent<px::BoxCollider>();
    ASSERT_TRUE(hits);
    EXPECT_TRUE(hits->isTrigger());
    // The body is taken by position, so it has to stay the first child of the template; a part
    // inserted before it would be checked in its place.
    px::GameObject& body = wall.child(0);
    auto box = body.getComponent<px::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isTrigger());
    ASSERT_TRUE(body.getComponent<px::NavMeshSource>());
    // The body takes part in the navigation mesh as an obstacle: walkable must be false, or the
    // wall would count as ground for the agents.
    EXPECT_FALSE(body.getComponent<px::NavMeshSource>()->walkable);
    // Tiles are found by the sphere query on their layer.
    for (const char* path : {"templates/PlayerTile", "templates/EnemyTile"})
        EXPECT_TRUE(px::instantiate(px::Template(path)).getComponent<px::BoxCollider>()) << path;
    for (auto* piece : px::instantiate(px::Template("templates/BoulderDebris")).children())
        EXPECT_TRUE(piece->getComponent<px::Rigidbody>()) << "each piece is thrown by an impulse";
}

// Every template under assets/templates builds on its own.
TEST(Templates, EveryTemplateInstantiates) {
    // The engine is reset once here, not per template, so the instances pile up in one scene. A
    // template must therefore also build while the ones before it are still present.
    test::resetEngine();
    int count = 0;
    // The iterator does not descend into subfolders and gives no fixed order, so nothing below may
    // depend on which template comes first. A missing folder throws, which fails the test.
    for (auto& entry : std::filesystem::directory_iterator(px::resources().root() + "/templates")) {
        if (entry.path().extension() != ".json") continue;
        // Template paths are relative to the content root and have no extension: a file Wall.json
        // in the folder becomes "templates/Wall".
        std::string path = "templates/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        // EXPECT rather than ASSERT lets the loop carry on past a broken template, so a single run
        // lists all that fail to build.
        EXPECT_NO_THROW(px::instantiate(px::Template(path))) << path;
        ++count;
    }
    // Without this, a folder holding no .json file would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(count, 0);
}

// Layers that the physics queries search hold only what those queries expect: enemy floor tiles on 8,
// allied foot soldiers on 9, enemy soldiers on 12.
TEST(Templates, LayersEightNineAndTwelveHoldOnlyTheirKind) {
    test::resetEngine();
    std::vector<std::string> paths;
    for (auto& entry : std::filesystem::directory_iterator(px::resources().root() + "/templates"))
        if (entry.path().extension() == ".json") paths.push_back("templates/" + entry.path().stem().string());
    // Adds the twenty level layouts to the plain templates, since they place objects too. The
    // paths are the layout prefix followed by 1 to 20, without leading zeros.
    for (int level = 1; level <= 20; ++level) paths.push_back(GameManager::kLayoutPrefix + std::to_string(level));
    std::string error;
    ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
    // The scene's own roots are copied before the templates are built, because the next line
    // appends each instance itself. Taken afterwards, the list could name an instance twice.
    std::vector<px::GameObject*> roots(px::scene().roots().begin(), px::scene().roots().end());
    for (auto& p : paths) roots.push_back(&px::instantiate(px::Template(p)));
    for (auto* root : roots)
        test::forTree(*root, [](px::GameObject& o) {
            // The kind of an object is read from the components it carries, independently of its
            // layer, so the two can be compared below.
            const bool tile = test::carries(o, "EnemyTile"), ally = test::carries(o, "SpartanHandler"), enemy = test::carries(o, "SpartanEnemyHandler");
            // Comparing two booleans checks both directions at once. An enemy tile on layer 0
            // gives false against true and fails, and so does a plain object on layer 8, which
            // gives true against false. The next two lines do the same for layers 12 and 9.
            EXPECT_EQ(o.layer() == 8, tile) << o.path();
            EXPECT_EQ(o.layer() == 12, enemy) << o.path();
            EXPECT_EQ(o.layer() == 9, ally) << o.path();
        });
}

// The unit and weapon templates: their components, tags and layers.
TEST(Templates, UnitsAndWeaponsCarryTheirComponentsTagsAndLayers) {
    // What the root object of a template must show. The components are a required minimum: extra
    // ones on the object are not reported, and an empty list leaves just the tag and the layer to
    // be checked.
    struct Root {
        const char* path;
        std::vector<const char*> components;
        const char* tag;
        int layer;
    };
    // The layer column has to agree with the layer test above: of these roots, the two allied foot
    // soldiers are on 9, the enemy soldier on 12 and the enemy tile on 8. Chariots and the boss
    // stay on 0, although they are units as well.
    const Root roots[] = {
        {"templates/SpartanSpear", {"SpartanHandler", "AnimatorCverrider"}, "PlayerArmy", 9},
        {"templates/SpartanSword", {"SpartanHandler", "AnimatorCverrider"}, "PlayerArmy", 9},
        {"templates/Chariot", {"ChariotHandler"}, "PlayerArmyChariot", 0},
        {"templates/Chariot2", {"ChariotHandler"}, "PlayerArmyChariot", 0},
        {"templates/EnemySoldier", {"SpartanEnemyHandler", "AnimatorCverrider"}, "Enemy", 12},
        {"templates/Boss", {"BossHandler"}, "Boss", 0},
        {"templates/Wall", {"WallHandler", "MeshRenderer"}, "Walls", 0},
        {"templates/PlayerSpear", {"PlayerWeaponHandler", "PlayerSpearHandler"}, "PlayerHit", 0},
        {"templates/ChariotSpear", {"PlayerWeaponHandler", "PlayerSpearHandler"}, "PlayerHit", 0},
        {"templates/EnemySpear", {"EnemySpearHandler"}, "EnemySpear", 0},
        {"templates/RainArrow", {}, "RainOfArrows", 0},
        {"templates/SpearBarracks", {"BarracksHandler"}, "Untagged", 0},
        {"templates/SwordBarracks", {"BarracksHandler"}, "Untagged", 0},
        {"templates/ChariotBarracks", {"BarracksHandler"}, "Untagged", 0},
        {"templates/ChariotBarracks2", {"BarracksHandler"}, "Untagged", 0},
        {"templates/WeaponGenerator", {"GeneratorHandler"}, "Generator", 0},
        {"templates/ShieldExchange", {}, "Exchange", 0},
        {"templates/PlayerTile", {"PlayerTile", "MeshRenderer"}, "Untagged", 0},
        {"templates/EnemyTile", {"EnemyTile", "MeshRenderer"}, "Untagged", 8},
        {"templates/FormationPlace", {"PositionSlot", "SpriteRenderer"}, "Untagged", 0},
    };
    for (const Root& r : roots) {
        SCOPED_TRACE(r.path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(r.path));
        for (const char* c : r.components) EXPECT_TRUE(test::carries(o, c)) << c;
        EXPECT_EQ(o.tag, r.tag);
        EXPECT_EQ(o.layer(), r.layer);
    }
}

// Checks the references and list positions that SpartanHandler exposes on both soldier templates.
// Each soldier carries both weapon sets, whatever its own type, so the same checks run on the two
// of them and just the type and the held spear differ.
TEST(Templates, AlliedSoldiersHoldTheirWeaponsWhereTheirComponentLooks) {
    using phalanx::SpartanHandler;
    struct Kind {
        const char* path;
        SpartanHandler::SpartanType type;
    };
    for (const Kind& k : {Kind{"templates/SpartanSpear", SpartanHandler::SpartanType::spear},
                          Kind{"templates/SpartanSword", SpartanHandler::SpartanType::sword}}) {
        SCOPED_TRACE(k.path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(k.path));
        auto s = o.getComponent<SpartanHandler>();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->spartanType, k.type);
        // Entry 0 is the starting weapon, entry 1 the upgrade; all hidden until the kind is applied.
        struct Weapons {
            // Points at the soldier's own list instead of copying it, so a row is valid only while
            // the soldier instance is alive.
            const std::vector<px::Ref<px::GameObject>>* list;
            px::GameObject* holder;
            int index;
        };
        for (const Weapons& w : {Weapons{&s->spearList, s->spearHandler.get(), s->spearIndex},
                                 Weapons{&s->swordList, s->swordHandler.get(), s->swordIndex}}) {
            // The holder must exist before anything else is looked at, because the following
            // checks and their messages dereference it.
            ASSERT_TRUE(w.holder);
            EXPECT_FALSE(w.holder->activeSelf()) << w.holder->name;
            ASSERT_EQ(w.list->size(), 2u) << w.holder->name;
            // The index picks an entry of the two-entry list, so it must stay below 2; the spear
            // check further down subscripts the list with it.
            EXPECT_LT(w.index, 2);
            for (auto& model : *w.list) {
                EXPECT_TRUE(test::within(model.get(), *w.holder)) << model->name;
                // Models are switched off individually as well as through their holder. If a model
                // were left on, switching on the holder could show it next to the chosen one.
                EXPECT_FALSE(model->activeSelf()) << model->name;
            }
        }
        // The size is asserted first because entry 1 is read straight after it. Entry 1 is the
        // sword, the object whose tag and handler mark its hits.
        ASSERT_EQ(s->weapon.size(), 2u);
        px::GameObject& sword = *s->weapon[1];
        EXPECT_EQ(sword.tag, "CharacterSword");
        EXPECT_TRUE(test::carries(sword, "PlayerWeaponHandler"));
        for (auto& model : s->swordList) EXPECT_TRUE(test::within(model.get(), sword)) << "the sword models ride with the hit volume";
        // This applies to the spear soldier alone: his held spear must be the very object his list
        // names at the starting index, so index 0 means the first model. A different copy of the
        // spear would fail even if it looked the same.
        if (k.type == SpartanHandler::SpartanType::spear) {
            EXPECT_EQ(s->mySpear.get(), s->spearList[size_t(s->spearIndex)].get());
        }

        // Built from the soldier's own prefab reference, not from a path written here, so the
        // check follows whatever spear this soldier would really throw.
        px::GameObject& thrown = px::instantiate(s->spearPrefab);
        EXPECT_EQ(thrown.tag, "PlayerHit");
        EXPECT_TRUE(test::carries(thrown, "PlayerWeaponHandler"));
        EXPECT_FALSE(thrown.children().empty()) << "the shaft that tips forward";

        ASSERT_EQ(s->rankIconList.size(), 8u) << "a badge per barracks rank";
        for (auto& icon : s->rankIconList) EXPECT_TRUE(test::knownSprite(icon)) << icon;
        // Asserted separately because the next line takes the icon's object through this
        // reference, which must lie below the soldier so that it moves and disappears with him.
        ASSERT_TRUE(s->rankIcon);
        EXPECT_TRUE(test::within(&s->rankIcon->gameObject(), o));
        EXPECT_EQ(s->overrideControllers.size(), 2u) << "spear and sword attack sets";
        EXPECT_TRUE(s->bloodFx && s->myShield && s->upgradeWeaponFx);
        EXPECT_TRUE(test::within(s->myShield.get(), o));
    }
}

// Checks the fixed child order of both chariots, with the horse at 0 and the riders at 1, and that
// each numbered field of the handler refers to the matching rider. Swapping two children in a
// template breaks these checks even if the chariot still looks right.
TEST(Templates, ChariotsHaveAHorseTeamAndTwoRidersWhoRelayTheirThrows) {
    using phalanx::ChariotHandler;
    for (const char* path : {"templates/Chariot", "templates/Chariot2"}) {
        SCOPED_TRACE(path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(path));
        auto c = o.getComponent<ChariotHandler>();
        ASSERT_TRUE(c);
        ASSERT_GE(o.children().size(), 2u);
        px::GameObject& horse = o.child(0);
        // Five children are needed because the highest index read below is 4. More are allowed, as
        // the count is a lower bound.
        ASSERT_GE(horse.children().size(), 5u);
        // The meshes that flash on a hit: child 0's first two materials, material 0 of children 1, 3, 4.
        auto body = horse.child(0).getComponent<px::MeshRenderer>();
        ASSERT_TRUE(body);
        EXPECT_GE(body->materials.size(), 2u);
        for (int i : {1, 3, 4}) EXPECT_TRUE(horse.child(i).getComponent<px::MeshRenderer>()) << "horse child " << i;
        px::GameObject& riders = o.child(1);
        ASSERT_GE(riders.children().size(), 2u);
        for (int i : {0, 1}) {
            EXPECT_TRUE(test::carries(riders.child(i), "ChariotAnimScript"));
            EXPECT_TRUE(test::carries(riders.child(i), "AnimatorCverrider"));
        }
        // Addresses are compared, not names, so each overrider has to sit on exactly its own
        // rider: the plain field on rider 0 and the field ending in 2 on rider 1. Crossed
        // references would fail here.
        EXPECT_EQ(&c->overrider->gameObject(), &riders.child(0));
        EXPECT_EQ(&c->overrider2->gameObject(), &riders.child(1));
        EXPECT_TRUE(test::within(c->mySpear.get(), riders.child(0)));
        EXPECT_TRUE(test::within(c->mySpear2.get(), riders.child(1)));
        ASSERT_EQ(c->weapon.size(), 2u);
        ASSERT_EQ(c->weapon2.size(), 2u);
        // Entry 0 of each weapon list and the rider's spear field must name the same object, so
        // that hiding or showing the spear through either one affects the same model.
        EXPECT_EQ(c->weapon[0].get(), c->mySpear.get());
        EXPECT_EQ(c->weapon2[0].get(), c->mySpear2.get());
        // A chariot has a single attack set, where the foot soldiers have two. The animator test
        // below applies it as entry 0.
        EXPECT_EQ(c->overrideControllers.size(), 1u);
        px::GameObject& thrown = px::instantiate(c->spearPrefab);
        EXPECT_EQ(thrown.tag, "PlayerHit") << "walls and the boss react to allied spears only";
        EXPECT_TRUE(test::carries(thrown, "PlayerWeaponHandler"));
        EXPECT_FALSE(thrown.children().empty());
        EXPECT_TRUE(c->bloodFx);
    }
}

// Checks the tags and handler components by which enemy weapons are recognised, along with the
// references the enemy handlers hold. The soldier, his thrown spear, the boss and the wall are all
// built into one scene here, so each check goes through the instance at hand and not through a
// search.
TEST(Templates, EnemiesCarryTheWeaponsThatTheAlliesAndTheHeroReactTo) {
    test::resetEngine();
    px::GameObject& soldier = px::instantiate(px::Template("templates/EnemySoldier"));
    auto e = soldier.getComponent<phalanx::SpartanEnemyHandler>();
    ASSERT_TRUE(e);
    ASSERT_EQ(e->weapon.size(), 2u);
    // The list order matches the allied soldier's: the held spear at 0, the sword at 1.
    EXPECT_EQ(e->mySpear.get(), e->weapon[0].get());
    EXPECT_EQ(e->weapon[1]->tag, "EnemySword");
    EXPECT_TRUE(test::carries(*e->weapon[1], "EnemyWeaponHandler"));
    EXPECT_EQ(e->overrideControllers.size(), 2u);
    EXPECT_TRUE(e->bloodFx && e->myShield);
    px::GameObject& thrown = px::instantiate(e->spearPrefab);
    EXPECT_EQ(thrown.tag, "EnemySpear");
    EXPECT_TRUE(test::carries(thrown, "EnemySpearHandler"));
    EXPECT_FALSE(thrown.children().empty());

    px::GameObject& boss = px::instantiate(px::Template("templates/Boss"));
    auto b = boss.getComponent<phalanx::BossHandler>();
    ASSERT_TRUE(b);
    // The boss has one weapon object instead of a list, with a tag of its own that sets it apart
    // from the soldiers' "EnemySword".
    EXPECT_EQ(b->weapon->tag, "BossWeapon");
    EXPECT_TRUE(test::within(b->weapon.get(), boss));
    ASSERT_TRUE(b->healthBarFill);
    EXPECT_TRUE(test::within(&b->healthBarFill->gameObject(), *b->healthBar));
    EXPECT_EQ(b->healthBarFill->fillMethod, px::Image::Horizontal);
    // The bar must already show the starting health when the boss appears, before any hit updates
    // it. Equal health and maximum ask for a fill of 1. The comparison allows for float rounding.
    EXPECT_FLOAT_EQ(b->healthBarFill->fillAmount, b->BossHealth / b->BossMaxHealth);
    EXPECT_TRUE(b->tauntFX && b->bloodFx);

    px::GameObject& wall = px::instantiate(px::Template("templates/Wall"));
    EXPECT_TRUE(wall.getComponent<phalanx::WallHandler>()->wallDebris);
}

// Every part that a pose track of the animator's clips turns is there below the animator's object.
void expectPosedPartsExist(const px::Animator& anim) {
    // An ASSERT in this helper returns from the helper, not from the test that called it, so the
    // caller goes on after a failure.
    const auto& data = anim.controller.data();
    ASSERT_TRUE(data);
    // Collects clips from two places: those of the controller itself and, if an override set is
    // applied, the clips that the set brings along. Pointers are kept, so the clips are not
    // copied.
    std::vector<const px::AnimationClip*> clips;
    for (const auto& [name, clip] : data->clips) clips.push_back(&clip);
    // The one-element list merely gives the set a name to test; with no override applied the loop
    // adds nothing.
    for (const px::AnimatorOverride& set : {anim.overrideController})
        if (set)
            for (const auto& own : set.data()->ownClips) clips.push_back(own.get());
    for (const px::AnimationClip* clip : clips)
        for (const px::PoseTrack& track : clip->pose)
            if (!track.child.empty()) {
                // The part is looked up from the animator's own object, so a path that is right
                // for the unit's root is wrong for an animator on a rider. Tracks with an empty
                // child name no part below the animator and are skipped.
                EXPECT_TRUE(anim.gameObject().transform().find(track.child))
                    << anim.gameObject().path() << ": clip " << clip->name << " turns " << track.child;
            }
}

// The units hold references to their own animator, body, volume and agent, their animators play the
// controllers whose parts their models have, and their override sets are made for those controllers.
TEST(Templates, UnitsReferTheirOwnAnimatorBodyVolumeAndAgent) {
    // The last two members are functions because the handlers are different types and the instance
    // exists only once the loop below has built it. An empty controller path means that the root's
    // animator plays none itself.
    struct Unit {
        const char* path;
        const char* controller;
        std::function<std::vector<const px::Behaviour*>(px::GameObject&)> refs;  // animator, body, volume, agent
        std::function<std::vector<px::AnimatorOverride>(px::GameObject&)> sets;
    };
    // A generic lambda, so it accepts any of the four handler types as long as they name these
    // members alike. Renaming one of them in a single handler stops this from compiling.
    auto own = [](auto h) {
        return std::vector<const px::Behaviour*>{h->myAnim.get(), h->myRb.get(), h->myCollider.get(), h->myAgent.get()};
    };
    const Unit units[] = {
        {"templates/SpartanSpear", "anim/Soldier", [&](px::GameObject& o) { return own(o.getComponent<phalanx::SpartanHandler>()); },
         [](px::GameObject& o) { return o.getComponent<phalanx::SpartanHandler>()->overrideControllers; }},
        {"templates/SpartanSword", "anim/Soldier", [&](px::GameObject& o) { return own(o.getComponent<phalanx::SpartanHandler>()); },
         [](px::GameObject& o) { return o.getComponent<phalanx::SpartanHandler>()->overrideControllers; }},
        {"templates/EnemySoldier", "anim/Soldier", [&](px::GameObject& o) { return own(o.getComponent<phalanx::SpartanEnemyHandler>()); },
         [](px::GameObject& o) { return o.getComponent<phalanx::SpartanEnemyHandler>()->overrideControllers; }},
        {"templates/Boss", "anim/Boss", [&](px::GameObject& o) { return own(o.getComponent<phalanx::BossHandler>()); },
         [](px::GameObject&) { return std::vector<px::AnimatorOverride>{}; }},
        {"templates/Chariot", "", [&](px::GameObject& o) { return own(o.getComponent<phalanx::ChariotHandler>()); },
         [](px::GameObject& o) { return o.getComponent<phalanx::ChariotHandler>()->overrideControllers; }},
        {"templates/Chariot2", "", [&](px::GameObject& o) { return own(o.getComponent<phalanx::ChariotHandler>()); },
         [](px::GameObject& o) { return o.getComponent<phalanx::ChariotHandler>()->overrideControllers; }},
    };
    for (const Unit& u : units) {
        SCOPED_TRACE(u.path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(u.path));
        for (const px::Behaviour* b : u.refs(o)) {
            ASSERT_TRUE(b);
            // A reference that is set is not enough: it must point at a component on the unit's
            // root. A chariot whose myAnim named the horse's animator would pass the null check
            // and fail here.
            EXPECT_EQ(&b->gameObject(), &o);
        }
        auto anim = o.getComponent<px::Animator>();
        ASSERT_TRUE(anim);
        EXPECT_EQ(anim->controller.path(), u.controller);
        // Chariot roots have an empty controller path and are skipped; their moving parts belong
        // to the horse and the riders, which are checked at the end.
        if (anim->controller) expectPosedPartsExist(*anim);
        if (auto overrider = o.getComponent<phalanx::AnimatorCverrider>()) {
            EXPECT_EQ(overrider->myAnim, anim);
        }
        // The boss returns an empty list, so this loop does nothing for him.
        for (const px::AnimatorOverride& set : u.sets(o)) {
            ASSERT_TRUE(set.data()) << set.path();
            // The comparison is with a fixed path rather than with the unit's own controller,
            // because a chariot's set is meant for its riders: the root's path is empty while the
            // set still belongs to "anim/Soldier".
            EXPECT_EQ(set.data()->controller->path, "anim/Soldier") << set.path();
        }
    }
    // The chariot's horse and riders play their own controllers on the parts they have.
    for (const char* path : {"templates/Chariot", "templates/Chariot2"}) {
        SCOPED_TRACE(path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(path));
        auto c = o.getComponent<phalanx::ChariotHandler>();
        ASSERT_TRUE(c->horseAnim && c->sp1Anim && c->sp2Anim);
        EXPECT_EQ(&c->horseAnim->gameObject(), &o.child(0));
        EXPECT_EQ(c->horseAnim->controller.path(), "anim/Horse");
        // Each rider's animator must share an object with his overrider. The chariot test above
        // ties the overriders to riders 0 and 1, so together the two tests fix which animator
        // belongs to whom.
        EXPECT_EQ(&c->sp1Anim->gameObject(), &c->overrider->gameObject());
        EXPECT_EQ(&c->sp2Anim->gameObject(), &c->overrider2->gameObject());
        for (auto* a : {c->horseAnim.get(), c->sp1Anim.get(), c->sp2Anim.get()}) expectPosedPartsExist(*a);
        // The helper looks at the override set that is applied at the time, so the attack set is
        // put on rider 1 and the parts are checked a second time, now including the clips that the
        // set brings.
        c->sp1Anim->setOverride(c->overrideControllers[0]);
        expectPosedPartsExist(*c->sp1Anim);
    }
}

// Effects are particle effects: those played by code wait for their call, those made per hit or per
// landing burst once and destroy themselves, and those shown by switching their object on play then.
TEST(Templates, EffectsPlayWhenTheGameAsksAndOneShotsCleanUpAfterThemselves) {
    // One row per effect, with the three flags that decide when it starts and ends. The finder
    // goes through the handler's own reference where there is one, so the effect tested is the one
    // the game would play.
    struct Effect {
        const char* what;
        std::function<px::ParticleEffect*(px::GameObject&)> find;
        const char* path;
        bool playOnAwake, loop, destroyWhenDone;
    };
    auto root = [](px::GameObject& o) { return o.getComponent<px::ParticleEffect>().get(); };
    // The flags follow from the use. Effects with playOnAwake false wait for a call; blood and
    // boulder smoke start by themselves, do not loop and destroy themselves; hearts and heal start
    // by themselves and loop until something else stops or removes them.
    const Effect effects[] = {
        {"blood", root, "templates/BloodFx", true, false, true},
        // The plume is turned up under the smoke's root, which the catapult tips over as it lands.
        {"boulder smoke", [](px::GameObject& o) { return o.getComponentInChildren<px::ParticleEffect>().get(); }, "templates/BoulderSmoke", true, false, true},
        {"hearts", root, "templates/HeartFx", true, true, false},
        {"upgrade", [](px::GameObject& o) { return o.getComponent<phalanx::SpartanHandler>()->upgradeWeaponFx.get(); }, "templates/SpartanSpear", false, false, false},
        {"upgrade", [](px::GameObject& o) { return o.getComponent<phalanx::SpartanHandler>()->upgradeWeaponFx.get(); }, "templates/SpartanSword", false, false, false},
        {"taunt", [](px::GameObject& o) { return o.getComponent<phalanx::BossHandler>()->tauntFX.get(); }, "templates/Boss", false, false, false},
        {"smoke", [](px::GameObject& o) { return o.getComponent<phalanx::GeneratorHandler>()->smokeFx.get(); }, "templates/WeaponGenerator", false, true, false},
        {"flame", [](px::GameObject& o) { return o.getComponent<phalanx::GeneratorHandler>()->flameFx.get(); }, "templates/WeaponGenerator", false, true, false},
        {"rank-up", [](px::GameObject& o) { return o.getComponent<phalanx::CharacterHandler>()->rankUpFx.get(); }, "templates/Player", false, false, false},
        {"heal", [](px::GameObject& o) { return o.getComponent<phalanx::CharacterHandler>()->healFx->getComponent<px::ParticleEffect>().get(); }, "templates/Player", true, true, false},
    };
    for (const Effect& e : effects) {
        // Names such as "upgrade" occur in more than one row, so the path is added to tell them
        // apart, as in "upgrade in templates/SpartanSpear".
        SCOPED_TRACE(std::string(e.what) + " in " + e.path);
        test::resetEngine();
        px::GameObject& o = px::instantiate(px::Template(e.path));
        px::ParticleEffect* fx = e.find(o);
        ASSERT_TRUE(fx);
        EXPECT_EQ(fx->playOnAwake, e.playOnAwake);
        EXPECT_EQ(fx->loop, e.loop);
        EXPECT_EQ(fx->destroyWhenDone, e.destroyWhenDone);
        EXPECT_GT(fx->lifetime, 0);
        // Particles can come from a burst or from a steady rate, and either is enough. With both
        // at zero the effect would play without showing anything.
        EXPECT_TRUE(fx->burst > 0 || fx->rate > 0);
    }
    // A copy of the blood effect is gone a second after it was placed.
    test::resetEngine();
    // A Ref is held instead of a plain reference because it can be tested after the object is
    // destroyed: it then reads as false.
    px::Ref<px::GameObject> blood(px::instantiate(px::Template("templates/BloodFx")));
    // Sixty steps make up the second. A longer lifetime in the template, or destroyWhenDone turned
    // off, would leave the copy alive and fail the next line.
    test::step(60);
    EXPECT_FALSE(blood);
}

// Loose shields are picked up through their own trigger; the pile's shields come with the pile.
TEST(Templates, LooseShieldsCarryAPickupTriggerThatThePilesSwitchOff) {
    for (const char* path : {"templates/ArmyShield", "templates/EnemyShield"}) {
        SCOPED_TRACE(path);
        test::resetEngine();
        // Asks for the collider base type, so the shape of the trigger is free to change without
        // touching this test.
        auto trigger = px::instantiate(px::Template(path)).getComponent<px::Collider>();
        ASSERT_TRUE(trigger);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_TRUE(trigger->enabled());
    }
    test::resetEngine();
    px::GameObject& pile = px::instantiate(px::Template("templates/ShieldPile"));
    int shields = 0;
    for (auto* s : pile.children()) {
        // The pile may hold other children too, so shields are picked by "Shield" appearing
        // anywhere in the name, with that capital. A shield named otherwise would go unchecked.
        if (s->name.find("Shield") == std::string::npos) continue;
        ++shields;
        auto trigger = s->getComponent<px::Collider>();
        ASSERT_TRUE(trigger) << s->name;
        // The trigger must be present but switched off. If it were on, a single shield could be
        // picked up out of the pile.
        EXPECT_FALSE(trigger->enabled()) << s->name;
    }
    // At least two shields have to be found, which also keeps the loop from passing when no
    // child's name matches.
    EXPECT_GT(shields, 1);
}

}  // namespace
