// Frames of the real level (assets/scenes/level.json) as the headless runner steps them, at its fixed
// 1/60 s frame, with no rendering:
//
//   BM_LevelIdle      level 1 after its first 20 s, nobody touching the screen.
//   BM_LevelPlaying   level 1 with a finger held on the joystick, steering the hero round a wide
//                     loop of the field, after his first 20 s of it (the shield pile collected).
//
// "Time" is the engine's time per frame (game code included), "x_real_time" how many times faster than
// real time that runs, "allocs_per_frame" the heap allocations per frame. A steady-state frame must
// allocate nothing: a benchmark that counts any fails the binary (support/BenchMain.h).
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "support/Allocations.h"
#include "support/BenchMain.h"
#include "support/Level.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 20 * 60;

// The finger on the joystick panel, pulled towards a heading that turns a full circle every 8 s.
class Finger {
public:
    void press() { px::input().push({px::PointerEvent::Type::Down, kAt, 0}); }
    void move(long long frame) {
        const float turn = static_cast<float>(frame % 480) / 480.0f * 6.2831853f;
        px::input().push({px::PointerEvent::Type::Drag, kAt + px::Vec2{std::sin(turn), std::cos(turn)} * 120.0f, 0});
    }

private:
    static constexpr px::Vec2 kAt{540, 900};
};

void reportFrames(benchmark::State& state, const char* name, long long allocs) {
    const double frames = static_cast<double>(state.iterations());
    // Game seconds per second of running them.
    state.counters["x_real_time"] = benchmark::Counter(frames * kFrame, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / frames);
    if (allocs > 0)
        bench::fail(state, std::string(name) + ": steady-state frames allocated " + std::to_string(allocs) + " times in " +
                               std::to_string(state.iterations()) + " frames");
}

void BM_LevelIdle(benchmark::State& state) {
    if (!bench::loadLevel(state, "level")) return;
    for (int i = 0; i < kWarmUpFrames; ++i) px::engine().frame(kFrame);
    const long long before = bench::allocations();
    for (auto _ : state) px::engine().frame(kFrame);
    reportFrames(state, "level 1 idle", bench::allocations() - before);
    px::scene().clear();
}
BENCHMARK(BM_LevelIdle)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LevelPlaying(benchmark::State& state) {
    if (!bench::loadLevel(state, "level")) return;
    Finger finger;
    long long frame = 0;
    finger.press();
    for (; frame < kWarmUpFrames; ++frame) {
        finger.move(frame);
        px::engine().frame(kFrame);
    }
    const long long before = bench::allocations();
    for (auto _ : state) {
        finger.move(frame++);
        px::engine().frame(kFrame);
    }
    reportFrames(state, "level 1 playing", bench::allocations() - before);
    px::scene().clear();
}
BENCHMARK(BM_LevelPlaying)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
