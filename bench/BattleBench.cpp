// The heaviest battle of the game: level 20 (30 enemy soldiers, walls and the boss) attacked by the
// full formation, a soldier on each of the spear holder's 20 places and a chariot on each place of both
// chariot holders, sent in by a tap on the attack button, with no rendering.
//
//   BM_Battle20/1   the level as it is.
//   BM_Battle20/2   a generated variant: every soldier, chariot and enemy soldier doubled (a copy
//                   beside each), to see how the cost grows with the units.
//   BM_Battle20/4   four of each.
//
// One benchmark iteration is the whole battle: 15 game seconds from the order, frame by frame at the
// headless runner's 1/60 s. "median_ms" and "worst_ms" are the engine's time (game code included) per
// frame; "units" the soldiers, chariots and enemies on the field when the order is given,
// "enemies_left" and "army_left" what stands of both at the end.
#include "game/level/GameManager.h"
#include "game/level/UserData.h"
#include "platform/content/Template.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "support/Level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kBattleFrames = 15 * 60;
// The attack button as the HUD lays it out on the headless 1080 x 1920 screen.
constexpr px::Vec2 kAttackButton{540, 360};

void frames(int n) {
    for (int i = 0; i < n; ++i) px::engine().frame(kFrame);
}

// The unit of a template at a point, listed as a barracks (or the level start) lists its kind.
void place(phalanx::GameManager& gm, const char* templatePath, px::Vec3 at) {
    px::GameObject& o = px::instantiate(px::Template(templatePath), at, px::Quat::identity());
    if (o.compareTag("Enemy")) gm.enemyList.emplace_back(o);
    else gm.playerArmyList.emplace_back(o);
}

// Level 20 from a fresh data folder with the formation standing, copies times over; returns the units.
int setUpBattle(benchmark::State& state, int copies) {
    if (!bench::loadLevel(state, "battle")) return 0;
    phalanx::GameManager& gm = *px::scene().findObjectOfType<phalanx::GameManager>();
    gm.userData->level = 20;
    gm.userData->appMetricaLevel = 20;
    frames(60);

    // Copies stand a little to the side of the one they copy, as a crowd round it.
    auto offset = [](int copy) { return px::Vec3{0.45f * static_cast<float>(copy), 0, 0.3f * static_cast<float>(copy % 2)}; };
    std::vector<px::Vec3> enemies;
    for (const auto& e : gm.enemyList)
        if (e) enemies.push_back(e->transform().position());
    for (int copy = 1; copy < copies; ++copy)
        for (px::Vec3 at : enemies) place(gm, "templates/EnemySoldier", at + offset(copy));

    px::GameObject& spears = *px::scene().find("PositionSpearHandler");
    const int places = std::min(20, spears.transform().childCount());
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < places; ++i)
            place(gm, i % 2 ? "templates/SpartanSword" : "templates/SpartanSpear", spears.child(i).transform().position() + offset(copy));
        for (const auto& holder : {gm.positionCharoitHandler, gm.positionCharoitHandler2})
            for (int i = 0; i < holder->transform().childCount(); ++i)
                place(gm, "templates/Chariot", holder->child(i).transform().position() + offset(copy));
    }
    // The hero steps into the attack area, where the attack button shows.
    px::scene().find("Player")->transform().setPosition(px::scene().find("AttackArea")->transform().position());
    frames(30);
    return static_cast<int>(gm.playerArmyList.size() + gm.enemyList.size());
}

void BM_Battle20(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    int units = 0, enemiesLeft = 0, armyLeft = 0;
    for (auto _ : state) {
        state.PauseTiming();
        units = setUpBattle(state, copies);
        if (units == 0) return;
        px::input().push({px::PointerEvent::Type::Down, kAttackButton, 0});
        frames(2);
        px::input().push({px::PointerEvent::Type::Up, kAttackButton, 0});
        state.ResumeTiming();
        for (int i = 0; i < kBattleFrames; ++i) {
            const auto start = Clock::now();
            px::engine().frame(kFrame);
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.PauseTiming();
        const phalanx::GameManager& gm = *px::scene().findObjectOfType<phalanx::GameManager>();
        enemiesLeft = static_cast<int>(std::count_if(gm.enemyList.begin(), gm.enemyList.end(), [](const auto& e) { return bool(e); }));
        armyLeft = static_cast<int>(gm.playerArmyList.size());
        px::scene().clear();
        state.ResumeTiming();
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["worst_ms"] = frameMs.back();
    state.counters["units"] = units;
    // What the battle did: enemy soldiers still standing and the army's size (the hero counted) at its end.
    state.counters["enemies_left"] = enemiesLeft;
    state.counters["army_left"] = armyLeft;
}
BENCHMARK(BM_Battle20)->Arg(1)->Arg(2)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
