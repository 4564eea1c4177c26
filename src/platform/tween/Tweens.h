#pragma once
// Tweens: one property of one object changed over time, with a delay, an ease, loops and callbacks.
//
//   px::tweens().moveY(shield, 3, 0.5f).setEase(px::Ease::Linear).onComplete([this] { land(); });
//   px::tweens().color(renderer, px::Color::white(), 0.5f, 1).setEase(px::Ease::InFlash, 2, 0);
//   px::tweens().kill(shield);
//
// Timing. Tweens advance in their own phase of the frame (after routines, before animators), in
// scaled game time (time().time), so a time scale of 0 holds them. A tween's clock is the game time
// since it was made: one made at game time T with delay d and duration D starts changing its target
// at T + d and lands exactly at T + d + D. A tween made during a frame (in update, a routine, a
// callback) takes its first step in that frame's tween phase, covering no time; one made between
// frames (at scene load) steps first in the next frame, which covers that frame's time. A duration-0
// tween lands on its end value, and runs its completion, in the first tween phase after its delay.
// Callbacks run only in the tween phase, never inside the call that made the tween; a tween made by a
// callback during the phase takes its first step in that same phase.
//
// Start values are read from the target when the delay is over, so a delayed tween starts from
// wherever its target is by then.
//
// Targets. Every tween has a target object (for colour, fill and UI tweens: the component's object).
// A tween whose object or component has been destroyed is dropped at its next step, silently and
// without callbacks; destroying an object therefore ends its tweens.
//
// Storage. Records live in a pool and are reused, callbacks are stored inside them (see
// TweenCallback), so once the pool has grown to the peak number of tweens, making, stepping and
// ending tweens allocate nothing.
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenClock.h"
#include "platform/tween/TweenPool.h"
#include "platform/tween/TweenRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace px {

class GameObject;
class Image;
class MeshRenderer;
class RectTransform;
class SpriteRenderer;
class Text;
class Tweens;

// A handle to a tween just made, for setting its options. Options set after the tween has ended, or
// on a default-constructed handle, do nothing. Options take effect from the tween's next step.
class Tween {
public:
    Tween() = default;

    // Seconds to wait before the first cycle; restart waits again.
    Tween& setDelay(float seconds);
    // The ease, and for back/elastic/flash eases their overshoot and period (see Ease.h).
    Tween& setEase(Ease ease, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);
    // Cycles to play, 1 to 32767 (kEndlessLoops for no end), and how each cycle follows the last.
    Tween& setLoops(int count, LoopType type = LoopType::Restart);
    // Called after every step that changed the target (not during the delay).
    Tween& onUpdate(TweenCallback callback);
    // Called once the last cycle has landed, after that step's update callback. Not called when the
    // tween is killed or its target is gone.
    Tween& onComplete(TweenCallback callback);
    // The same for a lambda or other callable, made straight inside the tween's record.
    template <TweenCallable F>
    Tween& onUpdate(F&& callback);
    template <TweenCallable F>
    Tween& onComplete(F&& callback);

    // Still waiting or playing.
    bool active() const;

private:
    friend class Tweens;
    Tween(Tweens* owner, std::uint32_t slot, std::uint32_t generation) : owner_(owner), slot_(slot), generation_(generation) {}
    detail::TweenRecord* record() const;
    detail::TweenExtras& extras() const;

    Tweens* owner_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // World position: all axes, or the height only.
    Tween move(GameObject& object, Vec3 to, float duration);
    Tween moveY(GameObject& object, float y, float duration);
    // Local position (relative to the parent): all axes, or the height only.
    Tween moveLocal(GameObject& object, Vec3 to, float duration);
    Tween moveLocalY(GameObject& object, float y, float duration);
    // Jumps to a world point: the straight path follows the ease, and each of `jumps` hops adds a
    // parabola of height `jumpPower` over it (in plain time). Lands exactly on `to`.
    Tween jump(GameObject& object, Vec3 to, float jumpPower, int jumps, float duration);
    // World or local rotation to Euler angles (degrees).
    Tween rotate(GameObject& object, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
    Tween rotateLocal(GameObject& object, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
    // Turns (in world space) to face a world point, read when the tween starts. With an axis
    // constraint only that Euler angle turns and the others keep their values.
    Tween lookAt(GameObject& object, Vec3 point, float duration, Axis constraint = Axis::None);
    // Local scale.
    Tween scale(GameObject& object, Vec3 to, float duration);
    Tween scale(GameObject& object, float uniform, float duration) { return scale(object, Vec3{uniform, uniform, uniform}, duration); }
    // The colour of one material of a mesh renderer.
    Tween color(MeshRenderer& renderer, Color to, float duration, int materialIndex = 0);
    Tween color(SpriteRenderer& sprite, Color to, float duration);
    // An image's fill amount.
    Tween fill(Image& image, float to, float duration);
    // The alpha of an image, a text or a sprite.
    Tween fade(Image& image, float alpha, float duration);
    Tween fade(Text& text, float alpha, float duration);
    Tween fade(SpriteRenderer& sprite, float alpha, float duration);
    // A UI rectangle's anchored position: both axes, x only or y only.
    Tween anchorPos(RectTransform& rect, Vec2 to, float duration);
    Tween anchorPosX(RectTransform& rect, float x, float duration);
    Tween anchorPosY(RectTransform& rect, float y, float duration);

    // Stops the object's tweens without completing them; they leave their target where it is.
    // Returns how many were running.
    int kill(GameObject& object);
    // Replays the object's tweens from their start values, delays included: each one that has started
    // goes back to its start value at once, and all wait their delay again and play. Returns how many
    // there were.
    int restart(GameObject& object);
    bool isTweening(const GameObject& object) const;
    // Tweens still waiting or playing.
    std::size_t count() const;
    // Drops every tween without callbacks.
    void clear();

    // Steps every tween by game time (time().time); the frame's dt is not needed for that.
    void tweenPhase(float dt);
    void sceneCleared() { clear(); }

private:
    friend class Tween;
    using Pool = TweenPool<detail::TweenRecord, detail::TweenExtras>;

    // `field` is where the tween writes (TweenRecord::field). The makers then fill in the new record
    // through its slot, as it is known to be live.
    Tween make(detail::TweenKind kind, GameObject& object, Behaviour* component, void* field, float duration);
    bool glide(std::uint32_t slot, detail::TweenRecord& r, double now);
    // `table` is the handle table (detail::handles()), looked up once per phase.
    void step(std::uint32_t slot, double now, const detail::HandleTable& table);
    bool startPlaying(std::uint32_t slot);
    void refuse(std::uint32_t slot, const char* problem);
    bool running(std::uint32_t slot) const;
    void finishStep(std::uint32_t slot, bool finished, const detail::HandleTable& table);
    void drop(std::uint32_t slot);

    Pool pool_;
    std::vector<std::uint32_t> active_;  // slots in creation order
    std::uint32_t nextGeneration_ = 1;
    // The handle table's release count when every tween's target was last known to be alive.
    std::uint64_t checkedReleases_ = 0;
    bool inPhase_ = false;
};

// The current engine's tween system.
Tweens& tweens();

inline detail::TweenRecord* Tween::record() const {
    if (!owner_ || generation_ == 0) return nullptr;
    detail::TweenRecord& r = owner_->pool_.hot(slot_);
    return owner_->pool_.cold(slot_).generation == generation_ && detail::live(r) ? &r : nullptr;
}

inline detail::TweenExtras& Tween::extras() const { return owner_->pool_.cold(slot_); }

template <TweenCallable F>
Tween& Tween::onUpdate(F&& callback) {
    if (auto* r = record()) {
        extras().update.assign(std::forward<F>(callback));
        r->flags |= detail::kHasUpdate;
        detail::settle(*r);
    }
    return *this;
}

template <TweenCallable F>
Tween& Tween::onComplete(F&& callback) {
    if (auto* r = record()) {
        extras().complete.assign(std::forward<F>(callback));
        r->flags |= detail::kHasComplete;
    }
    return *this;
}

}  // namespace px
