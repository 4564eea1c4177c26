#include "platform/engine/Engine.h"

#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/EffectsSystem.h"
#include "platform/gfx/View.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/services/Analytics.h"
#include "platform/services/Social.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace px {

struct Engine::Step {
    const char* name;
    void (Engine::*run)();
};

// One frame, in this order. This list is the frame order; nothing else decides it.
const Engine::Step Engine::kFrame[] = {
    {"time", &Engine::advanceTime},         // the frame's scaled time, capped
    {"input", &Engine::inputEvents},        // the UI takes the frame's pointer events; the social layer answers
    {"fixed steps", &Engine::fixedSteps},   // per 0.02 s of scaled time: fixedUpdate of all, the physics step, triggers
    {"update", &Engine::update},
    {"navigation", &Engine::navigate},      // agents walk
    {"routines", &Engine::routines},        // routines whose wait is over
    {"tweens", &Engine::stepTweens},
    {"animators", &Engine::stepAnimators},  // clip events fire here
    {"effects", &Engine::stepEffects},      // after the animators, so an effect a clip event plays emits now
    {"lateUpdate", &Engine::lateUpdate},
    {"destruction", &Engine::destruction},  // what was destroyed, and is due, goes
    {"audio", &Engine::stepAudio},          // voices start for the sounds the frame asked for, one per sound
    {"services", &Engine::services},        // the analytics client sends what is due
    {"end", &Engine::endFrame},             // the frame is counted; a scene load asked for during it happens
};

// Passes the scene's news on to the systems that keep lists of its components.
class Engine::Listener : public SceneListener {
public:
    explicit Listener(Engine& engine) : e_(engine) {}
    void sceneCleared() override {
        e_.ui().sceneCleared();
        e_.tweens().sceneCleared();
        e_.physics().sceneCleared();
        e_.animators().sceneCleared();
        e_.navigation().sceneCleared();
        e_.effects().sceneCleared();
        e_.view().sceneCleared();
        e_.fixedAccumulator_ = 0;
    }
    void sceneLoaded() override { e_.navigation().sceneLoaded(); }

private:
    Engine& e_;
};

namespace {
Engine* current = nullptr;
}  // namespace

Engine& engine() {
    if (!current) {
        std::fputs("phalanx: the engine was used before one was made (px::Engine)\n", stderr);
        std::abort();
    }
    return *current;
}

Engine::Engine() {
    if (current) {
        std::fputs("phalanx: a second engine was made while one is running\n", stderr);
        std::abort();
    }
    // Current from the start: the systems' constructors may reach the engine's other parts.
    current = this;
    registry_ = std::make_unique<Registry>();
    resources_ = std::make_unique<Resources>();
    time_ = std::make_unique<Time>();
    random_ = std::make_unique<Random>();
    input_ = std::make_unique<Input>();
    ui_ = std::make_unique<UiSystem>();
    tweens_ = std::make_unique<Tweens>();
    physics_ = std::make_unique<Physics>();
    animators_ = std::make_unique<AnimatorSystem>();
    navigation_ = std::make_unique<Navigation>();
    effects_ = std::make_unique<EffectsSystem>();
    social_ = std::make_unique<Social>();
    view_ = std::make_unique<View>();
    audio_ = std::make_unique<Audio>();
    listener_ = std::make_unique<Listener>(*this);
    scene_ = std::make_unique<Scene>(*listener_);
}

Engine::~Engine() {
    // Every component leaves through onDisable and onDestroy while the systems it talks to still stand.
    scene_->clear();
    scene_.reset();
    current = nullptr;
}

void Engine::frame(float dt) {
    dt_ = dt;
    for (const Step& step : kFrame) {
        if (observer_) observer_(step.name);
        (this->*step.run)();
    }
}

void Engine::advanceTime() {
    Time& t = *time_;
    t.unscaledDeltaTime = dt_;
    t.deltaTime = std::min(dt_, t.maxDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt_;
    scene_->beginFrame();
}

void Engine::inputEvents() {
    ui_->inputPhase();
    social_->tick();
}

void Engine::fixedSteps() {
    Time& t = *time_;
    scene_->startPending();
    const float step = t.fixedDeltaTime;
    const float frameDelta = t.deltaTime;
    fixedAccumulator_ += static_cast<double>(t.deltaTime);
    // A small tolerance keeps 1/60 s frames from dropping a step to rounding.
    while (t.timeScale > 0 && fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        t.inFixedStep = true;
        t.deltaTime = step;
        scene_->startPending();
        scene_->runFixedUpdate();
        physics_->physicsStep(step);
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::update() {
    scene_->startPending();
    scene_->runUpdate();
}

void Engine::navigate() { navigation_->updatePhase(time_->deltaTime); }

void Engine::routines() {
    if (time_->timeScale > 0) scene_->runRoutines();
}

void Engine::stepTweens() { tweens_->tweenPhase(time_->deltaTime); }

void Engine::stepAnimators() { animators_->animatorPhase(time_->deltaTime); }

void Engine::stepEffects() { effects_->effectsPhase(time_->deltaTime); }

void Engine::lateUpdate() { scene_->runLateUpdate(); }

void Engine::destruction() { scene_->destroyPending(); }

void Engine::stepAudio() { audio_->flush(); }

void Engine::services() {
    if (Analytics* a = analyticsIfOpen()) a->tick(time_->unscaledDeltaTime);
}

void Engine::endFrame() {
    ++time_->frameCount;
    scene_->endFrame();
}

// The accessors the game and the engine's rooms use: thin ways to the current engine.
Registry& registry() { return engine().registry(); }
Resources& resources() { return engine().resources(); }
Time& time() { return engine().time(); }
Random& random() { return engine().random(); }
Input& input() { return engine().input(); }
Scene& scene() { return engine().scene(); }
UiSystem& ui() { return engine().ui(); }
Tweens& tweens() { return engine().tweens(); }
Physics& physics() { return engine().physics(); }
AnimatorSystem& animators() { return engine().animators(); }
Navigation& navigation() { return engine().navigation(); }
EffectsSystem& effects() { return engine().effects(); }
Social& social() { return engine().social(); }
View& view() { return engine().view(); }
Audio& audio() { return engine().audio(); }

}  // namespace px
