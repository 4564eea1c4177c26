// What the level scene gives the hero's zones and its build sites: the well is a trigger zone, the
// attack button waits hidden and shrunk to nothing until the attack area offers it, every site shows
// the picture of what it builds under a price a player can read, and the forge's crates stand on its
// rack.
#include "game/economy/GeneratorHandler.h"
#include "game/economy/ShieldExchangeHandler.h"
#include "game/economy/StructureHandler.h"
#include "game/economy/WeaponGeneratorHandler.h"
#include "game/hero/CharacterHandler.h"
#include "game/level/GameManager.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widgets.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test of this fixture starts from a freshly loaded level scene and its own scratch data
// directory, so a forge built or a frame stepped in one test cannot show in the next.
class EconomyContent : public ::testing::Test {
protected:
    // The load's result is asserted because GoogleTest skips the test body after a fatal failure
    // in SetUp, so the tests below may take the scene as loaded.
    void SetUp() override {
        test::resetEngine();
        px::storage().setDataDir(test::tempDir("economy-content"));
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
    }
    void TearDown() override {
        px::storage().setDataDir("");
        test::resetEngine();
    }
};

TEST_F(EconomyContent, TheWellIsATriggerZoneAndItsHealingEffectWaitsHidden) {
    px::GameObject* well = px::scene().findPath("Well");
    ASSERT_TRUE(well);
    EXPECT_EQ(well->tag, "Well");
    auto zone = well->getComponent<px::BoxCollider>();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->isTrigger());
    // Reading the width is why the zone is fetched as a BoxCollider and not as a plain Collider.
    EXPECT_GE(zone->size().x, 2) << "wide enough to stand in beside the well";
    auto hero = px::scene().findPath("Player")->getComponent<phalanx::CharacterHandler>();
    EXPECT_FALSE(hero->healFx->activeSelf());
}

TEST_F(EconomyContent, TheAttackButtonStartsHiddenAndShrunk) {
    auto level = px::scene().findPath("GameManager")->getComponent<phalanx::GameManager>();
    // The order matters: the first round looks at the scene file's own state, the second steps one
    // frame, so a level start that switched the button on or gave it a size would fail there.
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "after the level start" : "as loaded");
        if (started) test::step(1);
        EXPECT_FALSE(level->AttackBtn->activeSelf());
        EXPECT_EQ(level->AttackBtn->transform().localScale(), px::Vec3{}) << "it grows in when offered";
    }
}

TEST_F(EconomyContent, EverySiteShowsWhatItBuildsUnderAPriceLargeEnoughToRead) {
    struct Site {
        px::GameObject* object;
        const char* picture;
    };
    std::vector<Site> sites;
    // Indexed by the numeric value of StructureType, so the order must stay spear 0, sword 1,
    // chariot 2.
    const char* barracks[] = {"SpearIcon", "SwordIcon", "ChariotIcon"};
    // The argument true takes in switched-off objects; without it the sites that still wait for
    // their level would be missed.
    for (auto& s : px::scene().findObjectsOfType<phalanx::StructureHandler>(true))
        sites.push_back({&s->gameObject(), barracks[static_cast<int>(s->StructureType)]});
    for (auto& s : px::scene().findObjectsOfType<phalanx::ShieldExchangeHandler>(true)) sites.push_back({&s->gameObject(), "ExchangeIcon"});
    for (auto& s : px::scene().findObjectsOfType<phalanx::WeaponGeneratorHandler>(true)) sites.push_back({&s->gameObject(), "ForgeIcon"});
    // Six barracks sites, one exchange and two forges. The exact count also keeps the loop below
    // from passing on an empty list.
    ASSERT_EQ(sites.size(), 9u);
    for (const Site& site : sites) {
        SCOPED_TRACE(site.object->name);
        px::GameObject* kind = px::scene().findPath(site.object->path() + "/Kind");
        ASSERT_TRUE(kind);
        auto picture = kind->getComponent<px::SpriteRenderer>();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->sprite, site.picture);
        // The picture must be a file here; the name of a built-in shape would fail.
        EXPECT_TRUE(std::filesystem::exists(px::resources().root() + "/sprites/" + picture->sprite + ".png"));

        // The price: at least 0.6 world units tall, which the game's camera shows some twenty pixels
        // high in a 540 x 960 window, and above the plot.
        px::GameObject& label = site.object->child(1);
        auto canvas = label.getComponent<px::Canvas>();
        auto price = label.child(0).getComponent<px::Text>();
        ASSERT_TRUE(canvas && price);
        // Font size times canvas scale gives the height in world units: a size of 80 at a scale of
        // 0.01 gives 0.8 and passes, 50 gives 0.5 and fails.
        EXPECT_GE(price->fontSize * canvas->worldScale, 0.6f);
        EXPECT_GT(label.transform().localPosition().y, 1.5f);
    }
}

TEST_F(EconomyContent, TheForgesCratesStandOnItsRackAndItsShieldsLieOnItsBench) {
    auto site = px::scene().findPath("SpearWeaponSite")->getComponent<phalanx::WeaponGeneratorHandler>();
    px::GameObject& forge = px::instantiate(site->weaponGeneratorPrefab, px::Vec3{}, px::Quat::identity());
    // The template starts smaller than full size, and the margins below are in world units, so the
    // forge is measured as it stands once grown.
    forge.transform().setLocalScale({1, 1, 1});
    auto generator = forge.getComponent<phalanx::GeneratorHandler>();
    px::GameObject* pallet = px::scene().findPath(forge.path() + "/Body/Pallet");
    ASSERT_TRUE(pallet);
    // The world scale serves as the pallet's size, which holds for a mesh one unit wide centred on
    // its origin.
    const px::Vec3 centre = pallet->transform().position(), size = pallet->transform().lossyScale();
    for (auto& bay : generator->weaponBayList) {
        const px::Vec3 at = bay->transform().position();
        // The top is the centre plus half the height: a pallet centred at 0.2 and 0.1 high has its
        // top at 0.25.
        EXPECT_NEAR(at.y, centre.y + size.y / 2, 1e-3f) << bay->name << " on the pallet";
        // Keeps each crate bay 0.3 in from the edge: on a pallet 2 wide it must lie less than 0.7
        // from the middle.
        EXPECT_LT(std::abs(at.x - centre.x), size.x / 2 - 0.3f) << bay->name;
        EXPECT_LT(std::abs(at.z - centre.z), size.z / 2 - 0.3f) << bay->name;
    }
    px::GameObject* bench = px::scene().findPath(forge.path() + "/Body/Bench");
    ASSERT_TRUE(bench);
    const float benchTop = bench->transform().position().y + bench->transform().lossyScale().y / 2;
    for (auto& bay : generator->depositBayList) EXPECT_GT(bay->transform().position().y, benchTop) << bay->name;
}

}  // namespace
