// The game's components as the loader sees them: every type is registered under its class name, and
// a freshly created component writes the game's initial values. Scene files, the loader and the dump
// all rely on these names and defaults.
#include "game/army/BarracksUpgradeHandler.h"
#include "game/army/RankHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "game/siege/ArrowRainHandler.h"
#include "game/siege/CatapultHandler.h"
#include "game/units/AttackHandler.h"
#include "game/units/SpartanHandler.h"
#include "game/units/WallHandler.h"
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

namespace {

// One row of the table of initial values. All three members are looked up or parsed as text at run
// time, so a row needs no knowledge of the C++ member behind the field, and renaming that member
// while its described name stays the same leaves the row valid.
struct FieldDefault {
    // The key for px::registry().find(), matched by spelling: "AnimatorCverrider" has to be
    // written here just as it is registered, or the row fails as an unregistered type.
    const char* type;
    const char* field;  // nullptr: a type without fields, only its registration is checked
    // JSON source and not plain text, so a string value brings its own quotes: "\"\"" parses to an
    // empty string, while an empty literal would not be JSON at all. It is nullptr together with
    // field, and such a row is left before anything is parsed.
    const char* json;   // the value a new component writes
};

// The check runs from this table to the registry, so a field is covered only if it has a row. Rows
// are independent and may come in any order; the headings only group them. The same field name can
// carry a different value in another type, as SpartanHealth does with 4, 6 and 5, so a value is
// copied from one type to another only on purpose. Enumerations appear as their numbers,
// references that name nothing as null, and lists as [].
const FieldDefault kDefaults[] = {
    // army
    {"PositionSlot", "hasOccupied", "false"},
    {"RankHandler", "rankIndex", "1"},
    {"RankHandler", "rankCost", "10"},
    {"RankHandler", "rankTargetCost", "10"},
    {"RankHandler", "rankFillProgress", "0"},
    {"RankHandler", "rankList", "[]"},
    {"RankHandler", "positionSpearList", "[]"},
    {"RankHandler", "positionChariot2List", "[]"},
    {"RankHandler", "isProducing", "false"},
    {"RankHandler", "spearBarracks1", "null"},
    {"RankHandler", "maxTxt", "null"},
    {"BarracksHandler", "barracksType", "0"},
    {"BarracksHandler", "rankHandler", "null"},
    {"BarracksHandler", "armyPrefab", "null"},
    {"BarracksHandler", "selectedPosition", "[0, 0, 0]"},
    {"BarracksHandler", "SpartanType", "\"\""},
    {"BarracksHandler", "isProducing", "false"},
    {"BarracksHandler", "hasAttacked", "false"},
    {"BarracksHandler", "barracksRank", "0"},
    {"BarracksHandler", "lookAtPos", "[0, 0, 0]"},
    {"BarracksUpgradeHandler", "cost", "0"},
    {"BarracksUpgradeHandler", "barracksHandler", "null"},
    // units
    {"SpartanHandler", "spartanType", "0"},
    {"SpartanHandler", "SpartanHealth", "4"},
    {"SpartanHandler", "spearPrefab", "null"},
    {"SpartanHandler", "spearPos", "[0, 0, 0]"},
    {"SpartanHandler", "timeAttack", "0"},
    {"SpartanHandler", "throwTime", "2"},
    {"SpartanHandler", "moveSpeed", "1"},
    {"SpartanHandler", "attackRange", "0"},
    {"SpartanHandler", "Attack", "false"},
    {"SpartanHandler", "overrider", "null"},
    {"SpartanHandler", "overrideControllers", "[]"},
    {"SpartanHandler", "spearList", "[]"},
    {"SpartanHandler", "rankIconList", "[]"},
    {"SpartanHandler", "isOnPowerUp", "false"},
    {"SpartanHandler", "hasNoMoreEnemies", "false"},
    {"SpartanEnemyHandler", "spartanType", "0"},
    {"SpartanEnemyHandler", "SpartanHealth", "6"},
    {"SpartanEnemyHandler", "throwTime", "2"},
    {"SpartanEnemyHandler", "moveSpeed", "1"},
    {"SpartanEnemyHandler", "rangeToOrigPos", "0"},
    {"SpartanEnemyHandler", "origRot", "[0, 0, 0]"},
    {"SpartanEnemyHandler", "isOnIdle", "true"},
    {"SpartanEnemyHandler", "goBackToPos", "false"},
    {"SpartanEnemyHandler", "helmetIndex", "0"},
    {"SpartanEnemyHandler", "HelmetList", "[]"},
    {"ChariotHandler", "spartanType", "0"},
    {"ChariotHandler", "SpartanHealth", "5"},
    {"ChariotHandler", "throwTime", "2"},
    {"ChariotHandler", "moveSpeed", "1"},
    {"ChariotHandler", "animCtr", "0"},
    {"ChariotHandler", "overrider2", "null"},
    {"ChariotHandler", "spearPos2", "[0, 0, 0]"},
    {"ChariotHandler", "horseColor1", "[0, 0, 0, 0]"},
    {"ChariotHandler", "horseColor5", "[0, 0, 0, 0]"},
    {"ChariotAnimScript", nullptr, nullptr},
    {"BossHandler", "BossHealth", "30"},
    {"BossHandler", "BossMaxHealth", "30"},
    {"BossHandler", "throwTime", "2"},
    {"BossHandler", "rangeToOrigPos", "4"},
    {"BossHandler", "attackRange", "2"},
    {"BossHandler", "isOnIdle", "true"},
    {"BossHandler", "Damage", "0"},
    {"BossHandler", "canFight", "false"},
    {"BossHandler", "healthBarFill", "null"},
    {"WallHandler", "WallHealth", "7"},
    {"WallHandler", "woodColor", "[0, 0, 0, 0]"},
    {"WallHandler", "tipColor", "[0, 0, 0, 0]"},
    {"WallHandler", "wallDebris", "null"},
    {"AttackHandler", "characterHandler", "null"},
    {"AnimatorCverrider", "myAnim", "null"},
    {"PlayerWeaponHandler", "WeaponDamage", "1"},
    {"EnemySpearHandler", "hasHit", "false"},
    {"PlayerSpearHandler", nullptr, nullptr},
    {"EnemyWeaponHandler", nullptr, nullptr},
    // economy
    {"GeneratorHandler", "currentType", "0"},
    {"GeneratorHandler", "depositBayList", "[]"},
    {"GeneratorHandler", "weaponBayList", "[]"},
    {"GeneratorHandler", "currentResources", "[]"},
    {"GeneratorHandler", "currentweapon", "[]"},
    {"GeneratorHandler", "spearSprite", "\"\""},
    {"GeneratorHandler", "isPaused", "false"},
    {"GeneratorHandler", "resourceCount", "0"},
    {"GeneratorHandler", "weaponCount", "0"},
    {"GeneratorHandler", "resourceCtr", "0"},
    {"GeneratorHandler", "weaponOb", "null"},
    {"StructureHandler", "StructureType", "0"},
    {"StructureHandler", "barracksPrefab", "[]"},
    {"StructureHandler", "cost", "0"},
    {"StructureHandler", "chariotBarracksIndex", "0"},
    {"StructureHandler", "lockPanel", "null"},
    {"ShieldExchangeHandler", "shieldExchangePrefab", "null"},
    {"ShieldExchangeHandler", "cost", "0"},
    {"WeaponGeneratorHandler", "StructureType", "0"},
    {"WeaponGeneratorHandler", "weaponGeneratorPrefab", "null"},
    {"WeaponGeneratorHandler", "cost", "0"},
    {"FloorHandler", "rowCount", "0"},
    {"FloorHandler", "tilePosY", "0"},
    {"FloorHandler", "tileHolder", "null"},
    {"EnemyFloorHandler", "columnCount", "0"},
    {"EnemyFloorHandler", "enemyTileList", "[]"},
    {"EnemyTile", "isOccupied", "false"},
    {"PlayerTile", nullptr, nullptr},
    // siege
    {"CatapultHandler", "camShake", "null"},
    {"CatapultHandler", "boulderOrigPos", "[0, 0, 0]"},
    {"CatapultHandler", "BoulderDebrisPrefab", "null"},
    {"CatapultHandler", "canFire", "false"},
    {"CatapultHandler", "hasReleased", "false"},
    {"CatapultHandler", "CatapultTrigger", "null"},
    {"ArrowRainHandler", "camFollow", "null"},
    {"ArrowRainHandler", "arrowList", "[]"},
    {"ArrowRainHandler", "arrowDumpList", "[]"},
    {"ArrowRainHandler", "targetList", "[]"},
    {"ArrowRainHandler", "canFire", "true"},
    {"ArrowRainHandler", "triggerFind", "false"},
    {"ArrowRainHandler", "targetCtr", "0"},
    {"CameraFollow", "speed", "0.125"},
    {"CameraFollow", "velocity", "[0, 0, 0]"},
    {"CameraFollow", "offset", "[-4, 15, -14]"},
    {"CameraFollow", "isOnBoss", "false"},
    {"CameraFollow", "isCatapultTutorial", "false"},
    {"CameraFollow", "hasOpenCage", "false"},
    {"CameraShake", "camTransform", "null"},
    {"CameraShake", "shakeDuration", "0"},
    {"CameraShake", "shakeAmount", "0.7"},
    {"CameraShake", "decreaseFactor", "1"},
    {"CameraShake", "originalPos", "[0, 0, 0]"},
};

// Goes through the table row by row: type by name, field by name, a new component, then the
// field's own writer, whose result is compared with the row's value. A missing type or field ends
// the test at once because the pointer is used next, whereas a wrong value is only recorded, so
// one run can list several changed defaults.
TEST(DataModel, NewComponentsWriteTheirInitialValues) {
    test::resetEngine();
    for (const auto& c : kDefaults) {
        SCOPED_TRACE(std::string(c.type) + "." + (c.field ? c.field : "(type)"));
        const px::TypeInfo* info = px::registry().find(c.type);
        ASSERT_NE(info, nullptr) << "type not registered";
        // Rows without a field have proved their point once the type is found; going on would look
        // up a null name and parse null text.
        if (!c.field) continue;
        const px::FieldInfo* field = info->field(c.field);
        ASSERT_NE(field, nullptr) << "field not described";
        // A new instance for each row, made without a scene object and without scene values, so
        // what is written comes from creation alone and no row can see another's changes.
        auto instance = info->create();
        // Both sides are JSON values, so the spacing in a row does not matter: "[0,0,0]" would
        // match as well as "[0, 0, 0]".
        EXPECT_EQ(field->write(*instance), px::Json::parse(c.json));
    }
}

// Operations that buttons and animation clips call by name.
struct NamedOperation {
    // The component that must offer the operation itself; the lookup goes to this type's entry and
    // to no other.
    const char* type;
    // The name as a button or clip spells it, capitals included: "enableSwordCollider" starts
    // small while "ThrowSpear" does not.
    const char* operation;
};

// Operations are kept per type, so a shared name needs a row for each type that offers it.
// "Attacked" is listed for both SpartanHandler and ChariotAnimScript, and finding it on one says
// nothing about the other.
const NamedOperation kOperations[] = {
    {"RankHandler", "UpgradeRank"},
    {"SpartanHandler", "Attacked"},
    {"SpartanHandler", "ThrowSpear"},
    {"SpartanHandler", "enableSwordCollider"},
    {"SpartanHandler", "disableSwordCollider"},
    {"SpartanEnemyHandler", "Attacked"},
    {"SpartanEnemyHandler", "ThrowSpear"},
    {"SpartanEnemyHandler", "enableSwordCollider"},
    {"SpartanEnemyHandler", "disableSwordCollider"},
    {"ChariotHandler", "Attacked"},
    {"ChariotAnimScript", "ThrowSpear"},
    {"ChariotAnimScript", "Attacked"},
    {"BossHandler", "Attacked"},
    {"BossHandler", "enableSwordCollider"},
    {"BossHandler", "disableSwordCollider"},
    {"BossHandler", "PlayTauntFX"},
    {"BossHandler", "EndTaunt"},
    {"AttackHandler", "Attack"},
    {"GeneratorHandler", "StartProduction"},
};

// Checks only that each name is present; no operation is run, so neither an instance nor a scene
// is needed. count() gives zero for an unknown name, which reads as false, and the test then goes
// on to the next row.
TEST(DataModel, ButtonAndClipOperationsAreRegistered) {
    test::resetEngine();
    for (const auto& c : kOperations) {
        SCOPED_TRACE(std::string(c.type) + "." + c.operation);
        const px::TypeInfo* info = px::registry().find(c.type);
        // Stops here on a missing type, since the next line reads through the pointer.
        ASSERT_NE(info, nullptr) << "type not registered";
        EXPECT_TRUE(info->operations.count(c.operation)) << "operation not registered";
    }
}


// Scene values reach the fields with their own types: enumerations by number, and references to the
// game's own components resolved on the named object.
TEST(DataModel, SceneValuesReachTypedFields) {
    test::resetEngine();
    // A reference is written as an object's name, and the type of the field decides which
    // component on that object it means. "MainCamera" carries two components and is named twice:
    // camShake must get its CameraShake and camFollow its CameraFollow. The references also cover
    // a child naming its parent (Pad) and an object naming itself (Soldier). GameManager and the
    // hero's CharacterHandler are switched off, as they serve here only as targets to be pointed
    // at.
    test::loadSceneText(R"({"objects": [
        {"name": "MainCamera", "components": {"CameraShake": {"shakeDuration": 0.4}, "CameraFollow": {}}},
        {"name": "ChariotBarracks1", "components": {"BarracksHandler": {"barracksType": 1, "SpartanType": "Chariot2"}},
         "children": [{"name": "Pad", "components": {"BarracksUpgradeHandler": {"barracksHandler": "ChariotBarracks1"}}}]},
        {"name": "Soldier", "components": {"AnimatorCverrider": {},
            "SpartanHandler": {"spartanType": 1, "overrider": "Soldier", "overrideControllers": ["anim/SpearAttack", "anim/SwordAttack"]}}},
        {"name": "Catapult", "components": {"CatapultHandler": {"camShake": "MainCamera", "canFire": true}}},
        {"name": "ArrowRain", "components": {"ArrowRainHandler": {"camFollow": "MainCamera"}}},
        {"name": "Site", "components": {"StructureHandler": {"StructureType": 2}, "WeaponGeneratorHandler": {"StructureType": 1}}},
        {"name": "GameManager", "components": {"GameManager": {"enabled": false}}},
        {"name": "Player", "components": {"CharacterHandler": {"enabled": false}}},
        {"name": "AttackArea", "components": {"AttackHandler": {"gameManager": "GameManager", "characterHandler": "Player"}}},
        {"name": "Rank", "components": {"RankHandler": {"gameManager": "GameManager", "characterHandler": "Player"}}}]})");

    auto* camera = px::scene().find("MainCamera");
    auto* barracks = px::scene().find("ChariotBarracks1");
    auto* soldier = px::scene().find("Soldier");
    auto* site = px::scene().find("Site");
    // These four are dereferenced below, so a missing one has to end the test here and not crash
    // it.
    ASSERT_TRUE(camera && barracks && soldier && site);

    // Pad is a child of the barracks and is reached by its path from the root object.
    auto pad = px::scene().findPath("ChariotBarracks1/Pad")->getComponent<phalanx::BarracksUpgradeHandler>();
    // Comparing addresses proves that the reference leads to the very component on the named
    // object, not merely to some BarracksHandler.
    EXPECT_EQ(pad->barracksHandler.get(), barracks->getComponent<phalanx::BarracksHandler>().get());
    // The scene gave the number 1. A change in the order of the enumerators would change what
    // existing scene files mean, and this line and the other enumeration checks below would show
    // it.
    EXPECT_EQ(pad->barracksHandler->barracksType, phalanx::BarracksHandler::BarracksType::Chariot);

    auto spartan = soldier->getComponent<phalanx::SpartanHandler>();
    EXPECT_EQ(spartan->spartanType, phalanx::SpartanHandler::SpartanType::spear);
    EXPECT_EQ(spartan->overrider.get(), soldier->getComponent<phalanx::AnimatorCverrider>().get());
    // Vector equality also compares the order, so the two clips must arrive in the order in which
    // the scene lists them.
    EXPECT_EQ(spartan->overrideControllers,
              (std::vector<px::AnimatorOverride>{px::AnimatorOverride("anim/SpearAttack"), px::AnimatorOverride("anim/SwordAttack")}));

    EXPECT_EQ(px::scene().find("Catapult")->getComponent<phalanx::CatapultHandler>()->camShake.get(),
              camera->getComponent<phalanx::CameraShake>().get());
    EXPECT_EQ(px::scene().find("ArrowRain")->getComponent<phalanx::ArrowRainHandler>()->camFollow.get(),
              camera->getComponent<phalanx::CameraFollow>().get());
    // Both components on Site have a field called StructureType, each with an enumeration of its
    // own: 2 is barracksChariot in this one, and 1 is sword in the weapon generator's. Each value
    // must reach its own component.
    EXPECT_EQ(site->getComponent<phalanx::StructureHandler>()->StructureType,
              phalanx::StructureHandler::structureType::barracksChariot);
    EXPECT_EQ(site->getComponent<phalanx::WeaponGeneratorHandler>()->StructureType,
              phalanx::WeaponGeneratorHandler::structureType::sword);

    // References to the level controller and the hero are typed as their components.
    auto gm = px::scene().find("GameManager")->getComponent<phalanx::GameManager>();
    auto hero = px::scene().find("Player")->getComponent<phalanx::CharacterHandler>();
    auto attack = px::scene().find("AttackArea")->getComponent<phalanx::AttackHandler>();
    auto rank = px::scene().find("Rank")->getComponent<phalanx::RankHandler>();
    // Two different component types refer to the same pair of objects, and both must end up at the
    // same two instances; a reference that created or copied its target would fail here.
    EXPECT_EQ(attack->gameManager.get(), gm.get());
    EXPECT_EQ(attack->characterHandler.get(), hero.get());
    EXPECT_EQ(rank->gameManager.get(), gm.get());
    EXPECT_EQ(rank->characterHandler.get(), hero.get());
}

// A reference to the level controller or the hero on an object that lacks it is refused by the loader.
TEST(DataModel, ALevelControllerReferenceMustNameTheLevelController) {
    // "Plain" does exist in this scene but has no components, so the load has to fail over the
    // missing GameManager and not over an unknown name.
    test::resetEngine();
    // The scene goes through a real file because load() takes a path; calling it directly also
    // gives access to its result and its error text.
    std::string file = test::tempDir("datamodel") + "/wrong.json";
    test::writeFile(file, R"({"objects": [{"name": "Plain"},
        {"name": "Wall", "components": {"WallHandler": {"gameManager": "Plain"}}}]})");
    std::string error;
    EXPECT_FALSE(px::scene().load(file, &error));
    // The message must name the object that the reference points to, so that whoever edits the
    // scene can find the wrong entry.
    EXPECT_NE(error.find("Plain"), std::string::npos) << error;
}

}  // namespace
