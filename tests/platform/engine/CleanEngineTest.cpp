// An engine made after another was destroyed starts from the same clean world: no objects, time 0, the
// seed's numbers, no tweens, pointer events, trigger pairs or social answers left over, only the types
// its owner registered, and nothing parsed: a changed template or controller is read again.
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Social.h"
#include "platform/tween/Tweens.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Marker : public px::Behaviour {};

// What a new engine shows of its world.
struct World {
    size_t objects = 0;
    long long frames = 0;
    double time = 0;
    float timeScale = 0;
    int firstNumbers[3] = {};
    size_t tweens = 0;
    size_t pointerEvents = 0;
    size_t triggerPairs = 0;
    bool layersMeet = false;
    bool socialInitialized = false;
    size_t parsedFiles = 0;
    bool knowsMarker = false;
    bool operator==(const World&) const = default;
};

World look() {
    World w;
    w.objects = px::scene().objectCount();
    w.frames = px::time().frameCount;
    w.time = px::time().time;
    w.timeScale = px::time().timeScale;
    px::Random copy = px::random();
    for (int& n : w.firstNumbers) n = copy.range(0, 1000000);
    w.tweens = px::tweens().count();
    w.pointerEvents = px::input().take().size();
    w.triggerPairs = px::physics().triggerPairCount();
    w.layersMeet = px::physics().layersCollide(9, 12);
    w.socialInitialized = px::social().isInitialized();
    w.parsedFiles = px::resources().parsedCount();
    w.knowsMarker = px::registry().find("Marker") != nullptr;
    return w;
}

TEST(CleanEngine, TheNextEngineStartsFromTheSameWorldAndReadsContentAgain) {
    const std::string assets = test::tempDir("clean-engine");
    test::writeFile(assets + "/templates/Unit.json", R"({"name": "First"})");
    test::writeFile(assets + "/anim/Unit.json",
                    R"({"defaultState": "Idle", "clips": {"Idle": {"length": 1}}, "states": [{"name": "Idle", "clip": "Idle"}]})");

    test::resetEngine(7);
    const World fresh = look();
    EXPECT_EQ(fresh.objects, 0u);
    EXPECT_EQ(fresh.parsedFiles, 0u);

    // A world that has been lived in: objects, time, numbers drawn, tweens, input, trigger pairs, a
    // changed layer matrix and time scale, an initialised social layer, parsed content, a type of its own.
    px::resources().setRoot(assets);
    px::registry().add<Marker>("Marker");
    EXPECT_EQ(px::instantiate(px::Template("templates/Unit")).name, "First");
    auto& unit = px::scene().createObject("Animated");
    unit.addComponent<px::Animator>().controller = px::AnimatorController("anim/Unit");
    auto& zone = px::scene().createObject("Zone");
    zone.addComponent<px::Rigidbody>().isKinematic = true;
    zone.addComponent<px::SphereCollider>().setTrigger(true);
    px::scene().createObject("Crate").addComponent<px::BoxCollider>();
    px::tweens().moveY(zone, 5, 10);
    px::social().init([] {}, [](bool) {});
    px::random().range(0, 10);
    test::step(10);
    px::physics().setLayerCollision(9, 12, false);
    px::time().timeScale = 0.5f;
    px::input().push({px::PointerEvent::Type::Down, {1, 1}, 0});
    const World lived = look();
    EXPECT_NE(lived, fresh);
    EXPECT_EQ(lived.parsedFiles, 2u) << "the template and the controller";
    EXPECT_EQ(lived.triggerPairs, 1u);

    test::writeFile(assets + "/templates/Unit.json", R"({"name": "Second"})");
    test::resetEngine(7);
    EXPECT_EQ(look(), fresh);
    px::resources().setRoot(assets);
    EXPECT_EQ(px::instantiate(px::Template("templates/Unit")).name, "Second") << "the new engine reads the file again";
}

}  // namespace
