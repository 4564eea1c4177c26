// Cost of one frame of the core for scenes of trivial components: how the scheduler grows with the scene.
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public px::Behaviour {
public:
    float angle = 0;
    void update() override { angle += 1.0f; }
};

void BM_FrameTrivialComponents(benchmark::State& state) {
    auto& scene = px::scene();
    scene.clear();
    for (int i = 0; i < state.range(0); ++i) scene.createObject("Obj").addComponent<Spinner>();
    px::engine().frame(1.0f / 60);  // starts
    for (auto _ : state) px::engine().frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene.clear();
}
BENCHMARK(BM_FrameTrivialComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
