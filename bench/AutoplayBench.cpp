// What the autoplay player's look costs a frame on the real level (assets/scenes/level.json), in the
// middle of level 1's battle as the player plays it (the army attacking, soldiers falling, shields
// dropping):
//
//   BM_AutoplayLook         the look of a frame when the scene's objects did not change since the
//                           last one (the common case: it reads the lists it kept).
//   BM_AutoplayLookChanged  the look of a frame after a change to the scene's objects (it finds the
//                           controller, the hero, the joystick, the places and the buttons again).
//
// "Time" is the time of one look; "allocs_per_look" its heap allocations.
#include "autoplay/Player.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "support/Allocations.h"
#include "support/BenchMain.h"
#include "support/Level.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1.0f / 60;
// Level 1 as seed 1's run plays it: the attack starts at 22 s, the battle lasts to about 44 s.
constexpr int kPlayFrames = 30 * 60;

// Loads level 1 and lets the player play it up to the battle; false when the level does not load.
bool playIntoTheBattle(benchmark::State& state) {
    if (!bench::loadLevel(state, "autoplay")) return false;
    autoplay::Player player;
    for (int i = 0; i < kPlayFrames; ++i) {
        player.act(px::input());
        px::engine().frame(kFrame);
    }
    return true;
}

void BM_AutoplayLook(benchmark::State& state) {
    if (!playIntoTheBattle(state)) return;
    autoplay::Eyes eyes;
    eyes.look(px::scene());
    const long long before = bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(eyes.look(px::scene()).playing);
    state.counters["allocs_per_look"] = benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
    px::scene().clear();
}
BENCHMARK(BM_AutoplayLook)->Unit(benchmark::kMicrosecond);

void BM_AutoplayLookChanged(benchmark::State& state) {
    if (!playIntoTheBattle(state)) return;
    autoplay::Eyes eyes;
    eyes.look(px::scene());
    px::GameObject& marker = px::scene().createObject("BenchMarker");
    const long long before = bench::allocations();
    for (auto _ : state) {
        // Switching an object on or off changes the scene's objects as a frame of play does.
        marker.setActive(!marker.activeSelf());
        benchmark::DoNotOptimize(eyes.look(px::scene()).playing);
    }
    state.counters["allocs_per_look"] = benchmark::Counter(static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
    px::scene().clear();
}
BENCHMARK(BM_AutoplayLookChanged)->Unit(benchmark::kMicrosecond);

}  // namespace
