// Every benchmark runs in the one engine made here, with the engine's and the game's component types.
#include "game/Registration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineComponents.h"
#include "support/BenchMain.h"

#include <cstdio>
#include <string>

namespace {
bool failed = false;
}  // namespace

void bench::fail(benchmark::State& state, const std::string& why) {
    failed = true;
    std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    state.counters["failed"] = 1;
}

int main(int argc, char** argv) {
    px::Engine engine;
    px::registerEngineComponents(engine.registry());
    phalanx::registerGameComponents(engine.registry());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
