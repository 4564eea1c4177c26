// The references that the hero, the level controller, the camera and the siege weapons reach through
// are all set in the real level scene once a level has started: wired in the scene, or found at the
// level start. Only the fields the play itself fills (targets, lists of carried or launched things)
// may still be empty. A behaviour test that wires such a field by hand would pass while the shipped
// level lacks it; this one fails then.
#include "game/level/SaveData.h"
#include "game/level/SaveSystem.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Holder {
    const char* object;
    const char* component;
    // Fields the play fills, which may start empty.
    std::vector<std::string> filledByPlay;
};

// An unset reference writes null; a list of references with an unset entry writes a null in it.
bool unset(const nlohmann::ordered_json& v) {
    if (v.is_null()) return true;
    if (!v.is_array()) return false;
    return v.empty() || std::any_of(v.begin(), v.end(), [](const auto& e) { return e.is_null(); });
}

void expectEveryReferenceSet(const Holder& h) {
    SCOPED_TRACE(std::string(h.object) + " " + h.component);
    px::GameObject* o = px::scene().findPath(h.object);
    ASSERT_TRUE(o);
    const px::TypeInfo* info = px::registry().find(h.component);
    ASSERT_TRUE(info);
    const px::Behaviour* component = nullptr;
    for (auto& c : o->components())
        if (c->typeName() == h.component) component = c.get();
    ASSERT_TRUE(component);
    for (const px::FieldInfo& f : info->fields) {
        if (std::find(h.filledByPlay.begin(), h.filledByPlay.end(), f.name) != h.filledByPlay.end()) continue;
        EXPECT_FALSE(unset(f.write(*component))) << f.name << " is not set in the level";
    }
}

class StartedLevel : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        test::resetEngine();
        px::storage().setDataDir(test::tempDir("references-" + std::to_string(GetParam())) + "/data");
        phalanx::SaveData saved;
        saved.level = GetParam();
        ASSERT_TRUE(phalanx::SaveSystem::write(saved));
        std::string error;
        ASSERT_TRUE(px::scene().load(px::resources().file("scenes/level"), &error)) << error;
        // The level start, the first physics step and the first frame of every switched-on part.
        test::step(2);
    }
    void TearDown() override {
        EXPECT_EQ(log_.count(px::LogLevel::Error), 0);
        px::storage().setDataDir("");
        test::resetEngine();
    }
    px::LogCapture log_;
};

// Level 4 has the catapult and a boss; level 7 both siege weapons and no boss.
INSTANTIATE_TEST_SUITE_P(Levels, StartedLevel, ::testing::Values(4, 7));

TEST_P(StartedLevel, TheHeroTheLevelControllerTheCameraAndTheSiegeWeaponsHaveEveryReferenceTheyNeed) {
    const bool bossLevel = GetParam() == 4;
    // Without a boss the level's boss lists and the camera's boss stay empty.
    const std::vector<std::string> bossFields = {"Boss", "BossTargetList", "BossObj"};
    std::vector<Holder> holders = {
        {"GameManager", "GameManager", bossLevel ? std::vector<std::string>{} : bossFields},
        {"Player", "CharacterHandler",
         {"myTarget", "playerShieldList", "enemyShieldList", "shieldList", "shieldPosYList", "armyList", "rankHelmetList"}},
        {"MainCamera", "CameraFollow", bossLevel ? std::vector<std::string>{"arrowTarget"} : std::vector<std::string>{"arrowTarget", "Boss"}},
        {"MainCamera", "CameraShake", {}},
        {"Catapult", "CatapultHandler", {}},
    };
    if (!bossLevel)
        holders.push_back({"RainOfArrows", "ArrowRainHandler", {"targetLookOb", "arrowDumpList", "myTargetSoldier", "myTarget", "targetList"}});
    for (const Holder& h : holders) expectEveryReferenceSet(h);
}

}  // namespace
