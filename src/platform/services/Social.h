#pragma once
// The social-network layer the game talks to at level start: a local stand-in for a phone's social
// SDK. Initialisation completes on the next frame, as a real SDK's would, never inside the call
// that asked for it. The SDK may cover the game (a login sheet, a share dialog); the game is told
// through the hide callback and pauses meanwhile.
//
// Main thread only. The engine calls tick() once per frame, in its input phase.
#include <functional>
#include <optional>
#include <vector>

namespace px {

class Social {
public:
    using InitCallback = std::function<void()>;
    // Receives true when the game is shown again, false when it is being covered.
    using HideCallback = std::function<void(bool isGameShown)>;

    // True once an initialisation has completed successfully.
    bool isInitialized() const { return initialized_; }
    // Asks for initialisation. On the next tick() the layer becomes initialised (unless it is set
    // to fail) and then `onInitComplete` runs; it runs in both cases, so it should ask
    // isInitialized(). `onHide` replaces any hide callback given before. Asking while already
    // initialised completes again on the next tick.
    void init(InitCallback onInitComplete, HideCallback onHide);
    // Reports the app's activation to the network. Only counted once initialised; before that it
    // is refused with an error line, as the real SDK refuses it.
    void activateApp();
    // Runs, in order, what is due this frame: pending initialisations with their completion
    // callbacks, then cover and uncover notices to the hide callback.
    void tick();

    // Makes initialisation fail (true) or succeed (false); without a call, the setting
    // PHALANX_SOCIAL_FAIL=1 makes it fail. Read when an initialisation completes.
    void setInitFails(std::optional<bool> fails) { initFails_ = fails; }
    // The SDK covers (false) or uncovers (true) the game; the hide callback hears of it on the next tick().
    void setGameShown(bool shown) { visibility_.push_back(shown); }
    // How many activations went through.
    int activations() const { return activations_; }
    // Back to a fresh, uninitialised layer (between tests).
    void reset();

private:
    bool initFails() const;

    bool initialized_ = false;
    std::optional<bool> initFails_;
    std::vector<InitCallback> pendingInits_;
    HideCallback onHide_;
    std::vector<bool> visibility_;
    int activations_ = 0;
};

// The current engine's social layer.
Social& social();

}  // namespace px
