#pragma once
// The engine: everything of one running game. It owns the component registry, the resources with what
// they have parsed, time, random numbers, pointer input, the scene, and the systems that take part in
// the frame, and it runs the frame in its one fixed order (kFrame in Engine.cpp).
//
// Whoever makes an engine owns it (the app's session, a test's fixture) and registers the component
// types before loading a scene:
//
//   px::Engine engine;
//   px::registerEngineComponents(engine.registry());
//   phalanx::registerGameComponents(engine.registry());
//   engine.scene().load(file);
//   for (;;) engine.frame(dt);
//
// One engine exists at a time (making a second while one lives is a programmer's mistake); while it lives, px::scene(), px::time(), px::tweens(), px::physics() and
// the other accessors reach it. An engine made after the last one was destroyed starts from a clean
// world: no objects, time 0, the default seed, nothing parsed, no component types registered.
#include <functional>
#include <memory>
#include <string_view>

namespace px {

class AnimatorSystem;
class Audio;
class EffectsSystem;
class Input;
class Navigation;
class Physics;
class Random;
class Registry;
class Resources;
class Scene;
class Social;
class Tweens;
class UiSystem;
class View;
struct Time;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of dt unscaled seconds (the window's real frame time, or the runner's fixed one).
    void frame(float dt);

    // Told the name of each step of a frame as it begins, in the frame's order (a profiler, a test).
    using StepObserver = std::function<void(std::string_view step)>;
    void observeSteps(StepObserver observer) { observer_ = std::move(observer); }

    Registry& registry() { return *registry_; }
    Resources& resources() { return *resources_; }
    Time& time() { return *time_; }
    Random& random() { return *random_; }
    Input& input() { return *input_; }
    Scene& scene() { return *scene_; }
    UiSystem& ui() { return *ui_; }
    Tweens& tweens() { return *tweens_; }
    Physics& physics() { return *physics_; }
    AnimatorSystem& animators() { return *animators_; }
    Navigation& navigation() { return *navigation_; }
    EffectsSystem& effects() { return *effects_; }
    Social& social() { return *social_; }
    View& view() { return *view_; }
    Audio& audio() { return *audio_; }

private:
    struct Step;
    static const Step kFrame[];
    class Listener;

    void advanceTime();
    void inputEvents();
    void fixedSteps();
    void update();
    void navigate();
    void routines();
    void stepTweens();
    void stepAnimators();
    void stepEffects();
    void lateUpdate();
    void destruction();
    void stepAudio();
    void services();
    void endFrame();

    // Declared in the order they are made; the scene comes last, so that it goes first.
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<AnimatorSystem> animators_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<EffectsSystem> effects_;
    std::unique_ptr<Social> social_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Scene> scene_;

    float dt_ = 0;                 // the unscaled time of the frame being run
    double fixedAccumulator_ = 0;  // scaled time not yet covered by fixed steps
    StepObserver observer_;
};

// The current engine. Calling it (or any accessor that reaches it) with no engine alive is a
// programmer's mistake and stops the program with a message.
Engine& engine();

}  // namespace px
