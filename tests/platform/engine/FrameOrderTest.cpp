// One frame runs its steps in the engine's one order, and each kind of callback comes in its own step:
// pointer handlers and the social layer's answers in the input, fixedUpdate and trigger events in the
// fixed steps, then update, routines, tweens, clip events, lateUpdate and onDestroy, and the voices of
// the sounds asked for during the frame start after all of them.
#include "platform/audio/Audio.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/engine/Engine.h"
#include "platform/services/Social.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Pointer.h"
#include "support/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Probe callbacks and the engine's step observer write to one shared list, so each callback
// appears after the bracketed name of the step it ran in. A first frame lets start() set up the
// routine, the tween and the social request. The list is then cleared, a pointer press is queued,
// and a second frame is recorded and compared as a whole. Voice counts taken at two of the steps
// show when the requested sound begins.
std::vector<std::string> seen;

class FrameProbe : public px::Behaviour, public px::PointerDownHandler {
public:
    // All three requests are made in the set-up frame, so their effects, the social answer
    // included, can be seen in the recorded one.
    void start() override {
        startRoutine(everyFrame());
        px::tweens().moveY(gameObject(), 1, 100).onUpdate([] { seen.push_back("tween update"); });
        px::social().init([] { seen.push_back("social answer"); }, [](bool) {});
    }
    void onPointerDown(const px::PointerEventData&) override {
        seen.push_back("pointer down");
        // Destruction is requested as early as the input step, yet onDestroy is expected only in
        // the destruction step, which shows that it is deferred.
        px::destroy(*px::scene().find("Doomed"));
    }
    void fixedUpdate() override { seen.push_back("fixedUpdate"); }
    void onTriggerStay(px::Collider&) override { seen.push_back("trigger stay"); }
    void update() override { seen.push_back("update"); }
    void lateUpdate() override {
        seen.push_back("lateUpdate");
        // Asked for in the last callback before destruction and audio, so the voice has to start
        // in the same frame's audio step.
        px::audio().play("Click");
    }
    void Clip() { seen.push_back("clip event"); }
    // The clip event finds this method by the registered name, which must match the "operation" in
    // the animation file.
    static void describe(px::Fields<FrameProbe>& f) { f.op("Clip", &FrameProbe::Clip); }

private:
    px::Routine everyFrame() {
        for (;;) {
            // Waiting before the mark keeps the starting frame silent; after that the loop adds
            // one mark per frame.
            co_await px::nextFrame();
            seen.push_back("routine");
        }
    }
};

class DestroyProbe : public px::Behaviour {
public:
    void onDestroy() override { seen.push_back("onDestroy"); }
};

TEST(FrameOrder, EveryStepAndItsCallbacksComeInTheEnginesOrder) {
    const std::string assets = test::tempDir("frame-order");
    // A clip of one fixed step with an event halfway: it fires once in every frame of that length.
    test::writeFile(assets + "/anim/Tick.json", R"({"defaultState": "Tick",
        "clips": {"Tick": {"length": 0.02, "loop": true, "events": [{"time": 0.01, "operation": "Clip"}]}},
        "states": [{"name": "Tick", "clip": "Tick"}]})");
    test::resetEngine();
    px::resources().setRoot(assets);
    px::registry().add<FrameProbe>("FrameProbe");
    px::registry().add<DestroyProbe>("DestroyProbe");
    test::loadSceneText(R"({"objects": [
        {"name": "Doomed", "components": {"DestroyProbe": {}}},
        {"name": "Crate", "components": {"BoxCollider": {}}},
        {"name": "HUD", "components": {"Canvas": {}}, "children": [
            {"name": "Probe", "components": {
                "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "Image": {},
                "FrameProbe": {}, "Animator": {"controller": "anim/Tick"},
                "Rigidbody": {"isKinematic": true}, "SphereCollider": {"isTrigger": true}}}]}]})");
    constexpr float kStep = 0.02f;
    // This frame runs start() and the first contact of the trigger, so the next one reports a
    // stay. At 0.02 s each frame has exactly one fixed step.
    test::step(1, kStep);

    seen.clear();
    std::vector<std::string> steps;
    px::AudioCapture captured;
    // -1 differs from both expected counts, so the checks fail if the observer is never told of
    // those steps.
    int voicesBeforeAudio = -1, voicesAfterAudio = -1;
    // The observer is called before the step does its work, as "[input]" ahead of "pointer down"
    // shows. The count at "audio" is therefore taken before voices start, and the one at
    // "services" after.
    px::engine().observeSteps([&](std::string_view step) {
        steps.emplace_back(step);
        seen.push_back('[' + steps.back() + ']');
        if (step == "audio") voicesBeforeAudio = captured.voices();
        if (step == "services") voicesAfterAudio = captured.voices();
    });
    px::input().push({px::PointerEvent::Type::Down, {540, 960}, 0});
    test::step(1, kStep);
    // The lambda refers to locals of this test, so it must be removed before they go out of scope.
    px::engine().observeSteps(nullptr);

    EXPECT_EQ(steps, (std::vector<std::string>{"time", "input", "fixed steps", "update", "navigation", "routines", "tweens",
                                               "animators", "effects", "lateUpdate", "destruction", "audio", "services", "end"}));
    // Comparing the whole list also catches a callback that runs twice or lands in a neighbouring
    // step.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "[time]", "[input]", "pointer down", "social answer", "[fixed steps]", "fixedUpdate", "trigger stay",
                        "[update]", "update", "[navigation]", "[routines]", "routine", "[tweens]", "tween update",
                        "[animators]", "clip event", "[effects]", "[lateUpdate]", "lateUpdate", "[destruction]", "onDestroy",
                        "[audio]", "[services]", "[end]"}));
    EXPECT_EQ(voicesBeforeAudio, 0);
    EXPECT_EQ(voicesAfterAudio, 1) << "the sound asked for in lateUpdate starts in this frame's audio step";
}

}  // namespace
