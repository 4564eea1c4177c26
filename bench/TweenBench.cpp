// Tween throughput, side by side with the tweeny library in one run.
//
//   BM_TweenStep_Ours/N     one tween phase with N running fill-amount tweens (out-quad), all in the
//                           middle of their one cycle: each step reads the game clock against the
//                           tween's start and pace, eases, and writes the fill into the Image (the
//                           targets stay resolved while no object is destroyed).
//   BM_TweenStep_Tweeny/N   N tweeny float tweens (quadratic-out) stepped by one frame, each value
//                           written to its own float.
//   BM_TweenStartAndComplete/N  making N zero-length fill tweens with a completion callback, and the
//                           tween phase that lands and completes them all.
//
// "ns_per_step" is the time per tween per frame; "allocs" counts heap allocations per iteration (global
// operator new is counted in this binary for that: support/Allocations.h).
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Widgets.h"
#include "support/Allocations.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// Advances game time by one frame and runs the tween phase alone.
void tweenFrame() {
    px::time().time += kFrame;
    px::tweens().tweenPhase(kFrame);
}

// The first n of one shared set of scene objects with an Image each. They are made once and kept, as
// clearing a scene of 100,000 objects costs far more than the runs measured here.
std::vector<px::Image*> images(int n) {
    static std::vector<px::Image*> all;
    while (static_cast<int>(all.size()) < n) all.push_back(&px::scene().createObject("Bar").addComponent<px::Image>());
    return {all.begin(), all.begin() + n};
}

void setPerStepCounters(benchmark::State& state, long long steps, long long allocs) {
    state.SetItemsProcessed(steps);
    state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(steps) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

void BM_TweenStep_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    px::tweens().clear();
    auto bars = images(n);
    // Long enough that none ends during the run.
    for (auto* image : bars) px::tweens().fill(*image, 1, 1.0e6f).setEase(px::Ease::OutQuad);
    tweenFrame();  // the pool and the active list have their size from here on
    const long long before = bench::allocations();
    for (auto _ : state) {
        tweenFrame();
        benchmark::DoNotOptimize(bars.back()->fillAmount);
    }
    setPerStepCounters(state, state.iterations() * n, bench::allocations() - before);
    px::tweens().clear();
}
BENCHMARK(BM_TweenStep_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TweenStep_Tweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000u).via(tweeny::easing::quadraticOut));
    std::vector<float> values(static_cast<std::size_t>(n));
    const auto stepMs = static_cast<std::int32_t>(kFrame * 1000);
    const long long before = bench::allocations();
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(stepMs);
        benchmark::DoNotOptimize(values.back());
    }
    setPerStepCounters(state, state.iterations() * n, bench::allocations() - before);
}
BENCHMARK(BM_TweenStep_Tweeny)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_TweenStartAndComplete(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    px::tweens().clear();
    auto bars = images(n);
    int completed = 0;
    auto startAll = [&] {
        for (auto* image : bars) px::tweens().fill(*image, 0.5f, 0).onComplete([&completed] { ++completed; });
    };
    // One round first, so the pool has grown to n.
    startAll();
    tweenFrame();
    const long long before = bench::allocations();
    for (auto _ : state) {
        startAll();
        tweenFrame();
    }
    benchmark::DoNotOptimize(completed);
    setPerStepCounters(state, state.iterations() * n, bench::allocations() - before);
}
BENCHMARK(BM_TweenStartAndComplete)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
