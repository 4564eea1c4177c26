// The window's frame at the busiest moment of level 1: the battle of the first attack, six soldiers
// against six swordsmen under the walls (input/level1_battle.jsonl, from frame 1900 on). Each
// iteration is what the windowed game does per frame, at the 540 x 960 window's default settings
// (4x multisampling, shadows): the frame's pointer events, the engine's frame, the scene's draw list,
// drawing and the buffer swap; vsync is off so that nothing waits for the display. Under Xvfb the GL is
// Mesa's software rasteriser: LP_NUM_THREADS=2 gives it two threads, as on a small phone-class CPU.
//
// "Time" is the mean wall-clock time of a frame and "CPU" the CPU time of every thread of the process
// per frame, the rasteriser's included (the X server's is not); "median_ms" and "worst_ms" are wall-clock
// frame times, "fps" is 1000 / median_ms, and "draw_calls" the renderer's draw calls in the last frame.
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Storage.h"
#include "render/Renderer.h"
#include "render/SceneDrawList.h"
#include "render/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr long long kBusiest = 1900;

void BM_WindowBattleFrame(benchmark::State& state) {
    render::WindowOptions wo;
    wo.vsync = false;
    render::Window window(wo);
    render::RendererOptions ro;
    ro.assetsFolder = px::resources().root();
    render::Renderer renderer(ro);

    const auto dir = std::filesystem::temp_directory_path() / "phalanx-bench-window";
    std::filesystem::remove_all(dir);
    px::storage().setDataDir(dir.string());
    px::log().setConsole(false);
    px::random().setSeed(1);
    const render::PixelSize size = window.drawableSize();
    px::input().screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
    std::string error;
    if (!px::scene().load(px::resources().file("scenes/level"), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const px::InputScript script = px::InputScript::load(std::string(PHALANX_BENCH_INPUT) + "/level1_battle.jsonl");
    long long frame = 0;
    auto simulate = [&] {
        script.feed(frame++, px::input());
        px::engine().frame(kFrame);
    };
    render::SceneDrawList walker;
    // Up to the battle without drawing, then a few drawn frames so that every texture is up.
    while (frame < kBusiest - 10) simulate();
    while (frame < kBusiest) {
        simulate();
        renderer.draw(walker.build(), size);
        window.swap();
    }

    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        window.poll();
        simulate();
        renderer.draw(walker.build(), size);
        window.swap();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = ms.back();
    state.counters["fps"] = 1000.0 / median;
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    px::scene().clear();
}
// Five seconds of the battle.
BENCHMARK(BM_WindowBattleFrame)->Iterations(300)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
