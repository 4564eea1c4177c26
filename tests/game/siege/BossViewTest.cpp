// The boss view on the real level scene: on every boss level the camera glides from the hero to the
// boss, comes to rest exactly on its view of him, and the boss taunts.
#include "game/level/GameManager.h"
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "game/siege/CameraFollow.h"
#include "platform/anim/Animator.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using phalanx::CameraFollow;
using phalanx::GameManager;

TEST(BossView, OnEveryBossLevelTheCameraRestsOnTheBossAndHeTaunts) {
    for (const int level : {4, 8, 12, 16, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        test::resetEngine(5);
        px::storage().setDataDir(test::tempDir("boss-view-" + std::to_string(level)));
        phalanx::SaveData save;
        save.level = save.appMetricaLevel = level;
        ASSERT_TRUE(phalanx::SaveSystem::write(save));
        px::LogCapture log;
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;

        test::step(1);
        px::GameObject* camera = px::scene().find("MainCamera");
        ASSERT_TRUE(camera);
        CameraFollow& follow = *camera->getComponent<CameraFollow>();
        GameManager& gm = *px::scene().find("GameManager")->getComponent<GameManager>();
        ASSERT_TRUE(gm.animateBossCam);
        ASSERT_TRUE(gm.BossObj);
        const px::Vec3 bossView = gm.BossObj->transform().position() + follow.offset;

        // Twenty seconds are far more than the glide takes.
        for (int frame = 0; frame < 1200 && !follow.isOnBoss; ++frame) test::step(1);
        EXPECT_TRUE(follow.isOnBoss) << "camera at " << camera->transform().position().z << ", boss view at " << bossView.z;
        EXPECT_TRUE(gm.BossObj->getComponent<px::Animator>()->isInState("Taunt"));
        test::step(60);
        EXPECT_EQ(camera->transform().position(), bossView) << "at rest exactly on the boss view";
        EXPECT_EQ(log.count(px::LogLevel::Error), 0);
    }
    px::storage().setDataDir("");
}

}  // namespace
