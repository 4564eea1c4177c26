// Cost of the physics step with trigger events, and of the navigation crowd, for battlefields of the
// sizes the game reaches: moving kinematic trigger capsules (soldiers' hit volumes) over a ground with
// 50 static zones, and crowds of walking agents.
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kStep = 0.02f;

class TriggerCounter : public px::Behaviour {
public:
    long long events = 0;
    void onTriggerEnter(px::Collider&) override { ++events; }
    void onTriggerStay(px::Collider&) override { ++events; }
    void onTriggerExit(px::Collider&) override { ++events; }
};

// A 100 × 100 ground with 50 trigger zones of 4 × 2 × 4 on a grid.
void buildField() {
    auto& s = px::scene();
    auto& ground = s.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<px::BoxCollider>().setSize({100, 1, 100});
    for (int i = 0; i < 50; ++i) {
        auto& zone = s.createObject("Zone");
        zone.transform().setPosition({-45.0f + 10.0f * (i % 10), 1, -40.0f + 20.0f * (i / 10)});
        auto& box = zone.addComponent<px::BoxCollider>();
        box.setSize({4, 2, 4});
        box.setTrigger(true);
        zone.addComponent<TriggerCounter>();
    }
}

void BM_PhysicsStepWithTriggers(benchmark::State& state) {
    auto& s = px::scene();
    s.clear();
    buildField();
    const int n = static_cast<int>(state.range(0));
    px::Random rng(7);
    std::vector<px::GameObject*> movers;
    std::vector<px::Vec3> centres;
    for (int i = 0; i < n; ++i) {
        auto& o = s.createObject("Soldier");
        const px::Vec3 c{rng.range(-45.0f, 45.0f), 1, rng.range(-45.0f, 45.0f)};
        o.transform().setPosition(c);
        o.addComponent<px::Rigidbody>().isKinematic = true;
        auto& cap = o.addComponent<px::CapsuleCollider>();
        cap.setRadius(0.4f);
        cap.setTrigger(true);
        o.addComponent<TriggerCounter>();
        movers.push_back(&o);
        centres.push_back(c);
    }
    auto& physics = px::physics();
    float t = 0;
    long long pairs = 0, steps = 0;
    for (auto _ : state) {
        // Each capsule circles its own point, crossing zone borders now and then.
        t += kStep;
        for (int i = 0; i < n; ++i)
            movers[i]->transform().setPosition(centres[i] + px::Vec3{3 * std::cos(t + i), 0, 3 * std::sin(t + i)});
        physics.physicsStep(kStep);
        pairs += static_cast<long long>(physics.triggerPairCount());
        ++steps;
    }
    state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs) / static_cast<double>(steps));
    state.SetItemsProcessed(state.iterations() * n);
    s.clear();
}
BENCHMARK(BM_PhysicsStepWithTriggers)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A 100 × 100 ground with ten walls, agents walking to random points and picking a new one on arrival.
void buildNavField() {
    auto& s = px::scene();
    auto& ground = s.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.transform().setLocalScale({100, 1, 100});
    ground.addComponent<px::NavMeshSource>();
    for (int i = 0; i < 10; ++i) {
        auto& wall = s.createObject("Wall");
        wall.transform().setPosition({-40.0f + 9.0f * i, 1, i % 2 ? 15.0f : -15.0f});
        auto& src = wall.addComponent<px::NavMeshSource>();
        src.walkable = false;
        src.size = {2, 2, 30};
    }
}

void BM_CrowdUpdate(benchmark::State& state) {
    auto& s = px::scene();
    s.clear();
    buildNavField();
    const int n = static_cast<int>(state.range(0));
    px::Random rng(11);
    std::vector<px::NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        auto& o = s.createObject("Soldier");
        o.transform().setPosition({rng.range(-45.0f, 45.0f), 0, rng.range(-45.0f, 45.0f)});
        auto& agent = o.addComponent<px::NavAgent>();
        agent.radius = 0.4f;
        agents.push_back(&agent);
    }
    auto& nav = px::navigation();
    nav.rebuild();
    auto newDestination = [&] { return px::Vec3{rng.range(-45.0f, 45.0f), 0, rng.range(-45.0f, 45.0f)}; };
    for (auto* a : agents) a->setDestination(newDestination());
    long long frame = 0;
    for (auto _ : state) {
        nav.updatePhase(1.0f / 60);
        // Twice a second, agents that have come to a halt set off again (the path planning counts too).
        if (++frame % 30 == 0)
            for (auto* a : agents)
                if (a->velocity().sqrLength() < 0.01f) a->setDestination(newDestination());
    }
    state.SetItemsProcessed(state.iterations() * n);
    s.clear();
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_NavMeshBuild(benchmark::State& state) {
    auto& s = px::scene();
    s.clear();
    buildNavField();
    for (auto _ : state) benchmark::DoNotOptimize(px::navigation().rebuild());
    s.clear();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
