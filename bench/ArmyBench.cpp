// Frame cost of the army at full strength on the real level: twenty soldiers in their places on
// level 7 (rank 7), sent against the enemy's layout by the attack order; each frame every soldier
// picks or keeps its target and walks on by its navigation agent or attacks.
#include "game/Registration.h"
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "game/units/AttackHandler.h"
#include "game/units/SpartanHandler.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineComponents.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr float kFrame = 1.0f / 60;
// Frames of one fight measured before the field is set up afresh: the approach and the first clashes.
constexpr int kFramesPerFight = 600;

void setUpFight(int soldiers) {
    auto& scene = px::scene();
    scene.clear();
    scene.load(px::resources().file("scenes/level"));
    auto* progress = scene.findObjectOfType<phalanx::UserData>(true).get();
    progress->level = 7;
    progress->rankIndex = 7;
    px::engine().frame(kFrame);
    auto& level = *scene.find("GameManager")->getComponent<phalanx::GameManager>();
    px::GameObject& holder = *scene.find("PositionSpearHandler");
    for (int i = 0; i < soldiers; ++i) {
        const char* kind = i % 2 ? "templates/SpartanSword" : "templates/SpartanSpear";
        px::GameObject& unit = px::instantiate(px::Template(kind), holder.child(i).transform().position(), px::Quat::identity());
        level.playerArmyList.emplace_back(unit);
    }
    px::engine().frame(kFrame);
    scene.find("AttackArea")->getComponent<phalanx::AttackHandler>()->Attack();
}

void BM_ArmyAttackFrame(benchmark::State& state) {
    // The benchmarks' one engine knows the game's components once this has run.
    static bool registered = false;
    if (!registered) {
        px::registerEngineComponents(px::engine().registry());
        phalanx::registerGameComponents(px::engine().registry());
        registered = true;
    }
    const auto dir = std::filesystem::temp_directory_path() / "phalanx-army-bench";
    px::storage().setDataDir(dir.string());
    px::log().setConsole(false);
    const int soldiers = static_cast<int>(state.range(0));
    int frame = kFramesPerFight;
    for (auto _ : state) {
        if (frame == kFramesPerFight) {
            state.PauseTiming();
            setUpFight(soldiers);
            frame = 0;
            state.ResumeTiming();
        }
        px::engine().frame(kFrame);
        ++frame;
    }
    // How many soldiers were still fighting a target at the end: the fight is real, not an idle field.
    int engaged = 0;
    for (const auto& soldier : px::scene().findObjectsOfType<phalanx::SpartanHandler>()) engaged += soldier->myTarget ? 1 : 0;
    state.counters["engaged"] = engaged;
    px::scene().clear();
}
BENCHMARK(BM_ArmyAttackFrame)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
