// The twenty enemy layouts: each loads as a template of enemy soldiers that grow in number and strength
// from level to level.
#include "game/level/GameManager.h"
#include "game/units/SpartanEnemyHandler.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using phalanx::GameManager;

// Walks the layouts in order and carries the figures of the one before, so a layout is judged
// against its predecessor and not against fixed numbers.
TEST(Layouts, EachLevelHasEnemySoldiersGrowingInNumberAndStrength) {
    using phalanx::SpartanEnemyHandler;
    size_t previous = 0;
    int previousWorst = 0, previousBest = 0, previousHealth = 0;
    // The attack period must shrink where the others grow, so it starts huge to let level 1 pass.
    float previousSpeed = 0, previousPeriod = 1e9f;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("layout " + std::to_string(level));
        test::resetEngine();
        px::GameObject* root = nullptr;
        // The pointer is declared outside because the assertion's statement has a scope of its
        // own.
        ASSERT_NO_THROW(root = &px::instantiate(px::Template(GameManager::kLayoutPrefix + std::to_string(level))));
        EXPECT_EQ(root->name, "EnemyLevel" + std::to_string(level));
        EXPECT_EQ(root->transform().localPosition(), px::Vec3{}) << "placed at the enemy post itself";
        auto& soldiers = root->children();
        EXPECT_GE(soldiers.size(), previous) << "no layout has fewer soldiers than the one before";
        previous = soldiers.size();
        // The engine was reset for this layout, so equal counts mean that nothing but the root's
        // direct children carries the tag.
        EXPECT_EQ(px::scene().findAllWithTag("Enemy").size(), soldiers.size());
        for (auto* s : soldiers) {
            EXPECT_EQ(s->tag, "Enemy") << s->name;
            EXPECT_EQ(s->layer(), 12) << s->name;
            ASSERT_EQ(s->children().size(), 4u) << s->name << ": figure, shield, spear, sword";
            EXPECT_EQ(s->child(3).tag, "EnemySword");
            // Unequal flags mean exactly one of spear and sword is on; both or neither fails.
            EXPECT_NE(s->child(2).activeSelf(), s->child(3).activeSelf()) << s->name << " holds one weapon";
        }
        // Each soldier's kind matches the weapon he shows. Helmets (and with them the army's health), speed
        // and attack pace grow with the level.
        int worst = SpartanEnemyHandler::kHighestHelmet, best = 0, health = 0;
        // Both keep the highest value found, so the period stands for the slowest attacker.
        float speed = 0, period = 0;
        for (auto* s : soldiers) {
            auto e = s->getComponent<SpartanEnemyHandler>();
            ASSERT_TRUE(e) << s->name;
            EXPECT_EQ(e->spartanType == SpartanEnemyHandler::SpartanType::spear, s->child(2).activeSelf()) << s->name;
            EXPECT_NE(e->spartanType, SpartanEnemyHandler::SpartanType::archer) << s->name;
            EXPECT_GE(e->helmetIndex, 0);
            EXPECT_LE(e->helmetIndex, SpartanEnemyHandler::kHighestHelmet);
            EXPECT_GT(e->moveSpeed, 0);
            EXPECT_GT(e->throwTime, 0);
            worst = std::min(worst, e->helmetIndex);
            best = std::max(best, e->helmetIndex);
            // Soldiers with helmets 0 and 2 together add two bases and two steps.
            health += SpartanEnemyHandler::kHelmetHealthBase + SpartanEnemyHandler::kHelmetHealthStep * e->helmetIndex;
            speed = std::max(speed, e->moveSpeed);
            period = std::max(period, e->throwTime);
        }
        EXPECT_GE(worst, previousWorst) << "helmets are no worse than the level before";
        EXPECT_GE(best, previousBest);
        // Strictly more, unlike the checks around it: a layout may repeat the last one's helmets
        // or speed, but not its total health.
        EXPECT_GT(health, previousHealth);
        EXPECT_GE(speed, previousSpeed);
        EXPECT_LE(period, previousPeriod);
        previousWorst = worst, previousBest = best, previousHealth = health, previousSpeed = speed, previousPeriod = period;
    }
    EXPECT_GT(previous, 20u);
    // The worst helmet is the lowest index in the layout, so if it equals the highest there is, no
    // soldier wears less.
    EXPECT_EQ(previousWorst, SpartanEnemyHandler::kHighestHelmet) << "the last level's soldiers all wear the best helmets";
}

}  // namespace
