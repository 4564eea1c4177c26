// What queueing an analytics event costs the frame that reports it: BM_AnalyticsQueueEvent stores one
// "level_finish" event (two parameters) in a queue file in the temporary folder, with no endpoint set,
// so nothing is sent. The queue is kept at its limit, so every store also drops the oldest event.
// "worst_us" is the slowest single store of the run.
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

void BM_AnalyticsQueueEvent(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "phalanx-bench-analytics";
    std::filesystem::remove_all(dir);
    px::log().setConsole(false);
    px::AnalyticsSettings settings;
    settings.queueFile = (dir / "analytics.db").string();
    px::Analytics analytics(settings);
    const px::EventParameters params{{"level_number", "3"}, {"result", "Win"}};
    for (int i = 0; i < px::Analytics::kQueueLimit; ++i) analytics.reportEvent("level_finish", params);

    using Clock = std::chrono::steady_clock;
    double worst = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        analytics.reportEvent("level_finish", params);
        worst = std::max(worst, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    state.counters["worst_us"] = worst;
}
BENCHMARK(BM_AnalyticsQueueEvent)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
