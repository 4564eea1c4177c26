#include "platform/tween/Tweens.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace px {

using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenStatus;

namespace {

// Tweens run after routines and before animators; among the systems' tween phases they come first.
constexpr int kTweenSystemOrder = 0;

bool live(const TweenRecord& r) { return r.status == TweenStatus::Waiting || r.status == TweenStatus::Playing; }

template <class T>
T* resolveAs(Handle h) {
    return static_cast<T*>(detail::handles().resolve(h));
}

}  // namespace

// ---- Tween handle ----

TweenRecord* Tween::record() const {
    if (!owner_ || generation_ == 0) return nullptr;
    TweenRecord& r = owner_->pool_.hot(slot_);
    return r.generation == generation_ && live(r) ? &r : nullptr;
}

Tween& Tween::setDelay(float seconds) {
    if (auto* r = record()) r->timing.delay = std::max(seconds, 0.0f);
    return *this;
}

Tween& Tween::setEase(Ease ease, float overshoot, float period) {
    if (auto* r = record()) {
        r->ease = ease;
        r->overshoot = overshoot;
        r->period = period;
    }
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (auto* r = record()) {
        r->timing.loops = count == kEndlessLoops ? kEndlessLoops : std::max(count, 1);
        r->timing.loopType = type;
    }
    return *this;
}

Tween& Tween::onUpdate(TweenCallback callback) {
    if (auto* r = record()) {
        r->hasUpdate = static_cast<bool>(callback);
        owner_->pool_.cold(slot_).update = std::move(callback);
    }
    return *this;
}

Tween& Tween::onComplete(TweenCallback callback) {
    if (auto* r = record()) {
        r->hasComplete = static_cast<bool>(callback);
        owner_->pool_.cold(slot_).complete = std::move(callback);
    }
    return *this;
}

bool Tween::active() const { return record() != nullptr; }

// ---- Making tweens ----

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tween Tweens::make(TweenKind kind, GameObject& object, Behaviour* component, float duration) {
    std::uint32_t slot = pool_.acquire();
    // Keeps pushing onto the active list free of allocations once the pool has its size.
    if (active_.capacity() < pool_.capacity()) active_.reserve(pool_.capacity());
    TweenRecord& r = pool_.hot(slot);
    r.generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    r.object = object.handle();
    r.component = component ? component->handle() : Handle{};
    r.kind = kind;
    r.timing.duration = std::max(duration, 0.0f);
    r.startTime = time().time;
    r.status = TweenStatus::Waiting;
    active_.push_back(slot);
    return Tween(this, slot, r.generation);
}

namespace {
void setTarget(TweenRecord& r, Vec3 v, std::uint8_t channels) {
    r.to[0] = v.x;
    r.to[1] = v.y;
    r.to[2] = v.z;
    r.channels = channels;
}
void setTarget(TweenRecord& r, Color c, std::uint8_t channels) {
    r.to[0] = c.r;
    r.to[1] = c.g;
    r.to[2] = c.b;
    r.to[3] = c.a;
    r.channels = channels;
}
}  // namespace

Tween Tweens::move(GameObject& object, Vec3 to, float duration) {
    Tween t = make(TweenKind::Position, object, nullptr, duration);
    setTarget(*t.record(), to, detail::kChannelsXYZ);
    return t;
}

Tween Tweens::moveY(GameObject& object, float y, float duration) {
    Tween t = make(TweenKind::Position, object, nullptr, duration);
    setTarget(*t.record(), Vec3{0, y, 0}, detail::kChannelY);
    return t;
}

Tween Tweens::moveLocal(GameObject& object, Vec3 to, float duration) {
    Tween t = make(TweenKind::LocalPosition, object, nullptr, duration);
    setTarget(*t.record(), to, detail::kChannelsXYZ);
    return t;
}

Tween Tweens::moveLocalY(GameObject& object, float y, float duration) {
    Tween t = make(TweenKind::LocalPosition, object, nullptr, duration);
    setTarget(*t.record(), Vec3{0, y, 0}, detail::kChannelY);
    return t;
}

Tween Tweens::jump(GameObject& object, Vec3 to, float jumpPower, int jumps, float duration) {
    Tween t = make(TweenKind::Jump, object, nullptr, duration);
    TweenRecord& r = *t.record();
    setTarget(r, to, detail::kChannelsXYZ);
    r.jumpPower = jumpPower;
    r.index = std::max(jumps, 1);
    return t;
}

Tween Tweens::rotate(GameObject& object, Vec3 euler, float duration, RotateMode mode) {
    Tween t = make(TweenKind::Rotation, object, nullptr, duration);
    setTarget(*t.record(), euler, detail::kChannelsXYZ);
    t.record()->rotateMode = mode;
    return t;
}

Tween Tweens::rotateLocal(GameObject& object, Vec3 euler, float duration, RotateMode mode) {
    Tween t = make(TweenKind::LocalRotation, object, nullptr, duration);
    setTarget(*t.record(), euler, detail::kChannelsXYZ);
    t.record()->rotateMode = mode;
    return t;
}

Tween Tweens::lookAt(GameObject& object, Vec3 point, float duration, Axis constraint) {
    Tween t = make(TweenKind::LookAt, object, nullptr, duration);
    setTarget(*t.record(), point, detail::kChannelsXYZ);
    t.record()->axis = constraint;
    return t;
}

Tween Tweens::scale(GameObject& object, Vec3 to, float duration) {
    Tween t = make(TweenKind::Scale, object, nullptr, duration);
    setTarget(*t.record(), to, detail::kChannelsXYZ);
    return t;
}

Tween Tweens::color(MeshRenderer& renderer, Color to, float duration, int materialIndex) {
    Tween t = make(TweenKind::MaterialColor, renderer.gameObject(), &renderer, duration);
    setTarget(*t.record(), to, detail::kChannelsAll);
    t.record()->index = materialIndex;
    return t;
}

Tween Tweens::color(SpriteRenderer& sprite, Color to, float duration) {
    Tween t = make(TweenKind::SpriteColor, sprite.gameObject(), &sprite, duration);
    setTarget(*t.record(), to, detail::kChannelsAll);
    return t;
}

Tween Tweens::fill(Image& image, float to, float duration) {
    Tween t = make(TweenKind::Fill, image.gameObject(), &image, duration);
    t.record()->to[0] = to;
    t.record()->channels = detail::kChannelX;
    return t;
}

Tween Tweens::fade(Image& image, float alpha, float duration) {
    Tween t = make(TweenKind::ImageColor, image.gameObject(), &image, duration);
    setTarget(*t.record(), Color{0, 0, 0, alpha}, detail::kChannelW);
    return t;
}

Tween Tweens::fade(Text& text, float alpha, float duration) {
    Tween t = make(TweenKind::TextColor, text.gameObject(), &text, duration);
    setTarget(*t.record(), Color{0, 0, 0, alpha}, detail::kChannelW);
    return t;
}

Tween Tweens::fade(SpriteRenderer& sprite, float alpha, float duration) {
    Tween t = make(TweenKind::SpriteColor, sprite.gameObject(), &sprite, duration);
    setTarget(*t.record(), Color{0, 0, 0, alpha}, detail::kChannelW);
    return t;
}

Tween Tweens::anchorPos(RectTransform& rect, Vec2 to, float duration) {
    Tween t = make(TweenKind::AnchoredPosition, rect.gameObject(), &rect, duration);
    setTarget(*t.record(), Vec3{to.x, to.y, 0}, detail::kChannelX | detail::kChannelY);
    return t;
}

Tween Tweens::anchorPosX(RectTransform& rect, float x, float duration) {
    Tween t = make(TweenKind::AnchoredPosition, rect.gameObject(), &rect, duration);
    setTarget(*t.record(), Vec3{x, 0, 0}, detail::kChannelX);
    return t;
}

Tween Tweens::anchorPosY(RectTransform& rect, float y, float duration) {
    Tween t = make(TweenKind::AnchoredPosition, rect.gameObject(), &rect, duration);
    setTarget(*t.record(), Vec3{0, y, 0}, detail::kChannelY);
    return t;
}

// ---- Control by object ----

int Tweens::kill(GameObject& object) {
    const Handle h = object.handle();
    int n = 0;
    for (std::uint32_t slot : active_) {
        TweenRecord& r = pool_.hot(slot);
        if (r.object == h && live(r)) {
            r.status = TweenStatus::Dead;
            ++n;
        }
    }
    return n;
}

int Tweens::restart(GameObject& object) {
    const Handle h = object.handle();
    const double now = time().time;
    int n = 0;
    for (std::uint32_t slot : active_) {
        TweenRecord& r = pool_.hot(slot);
        if (r.object != h || !live(r)) continue;
        ++n;
        r.startTime = now;
        ++r.restarts;
        if (r.status != TweenStatus::Playing) continue;
        // Back to the start value now; the delay then runs again before it moves.
        GameObject* target = resolveAs<GameObject>(r.object);
        Behaviour* component = r.component.generation ? resolveAs<Behaviour>(r.component) : nullptr;
        if (target && (component || !r.component.generation))
            detail::applyTween(r, TweenSample{TweenSample::State::Running, 0, 0}, *target, component);
    }
    return n;
}

bool Tweens::isTweening(const GameObject& object) const {
    const Handle h = object.handle();
    for (std::uint32_t slot : active_) {
        const TweenRecord& r = pool_.hot(slot);
        if (r.object == h && live(r)) return true;
    }
    return false;
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [&](std::uint32_t s) { return live(pool_.hot(s)); }));
}

void Tweens::clear() {
    for (std::uint32_t slot : active_) pool_.hot(slot).status = TweenStatus::Dead;
    if (inPhase_) return;  // the running phase frees them as it passes
    for (std::uint32_t slot : active_) drop(slot);
    active_.clear();
}

// ---- The tween phase ----

void Tweens::drop(std::uint32_t slot) { pool_.release(slot); }

void Tweens::tweenPhase(float /*dt*/) {
    // Each tween's clock is game time since it was made, so the frame's step needs no adding up.
    const double now = time().time;
    inPhase_ = true;
    std::size_t kept = 0;
    // Tweens made by callbacks are appended during the loop and get their first step in it.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const std::uint32_t slot = active_[i];
        step(slot, now);
        if (pool_.hot(slot).status == TweenStatus::Dead) drop(slot);
        else active_[kept++] = slot;
    }
    active_.resize(kept);
    inPhase_ = false;
}

void Tweens::step(std::uint32_t slot, double now) {
    // The pool's chunks never move, so this reference survives callbacks that make new tweens.
    TweenRecord& r = pool_.hot(slot);
    if (!live(r)) return;

    GameObject* object = resolveAs<GameObject>(r.object);
    Behaviour* component = r.component.generation ? resolveAs<Behaviour>(r.component) : nullptr;
    if (!object || (r.component.generation && !component)) {
        r.status = TweenStatus::Dead;
        return;
    }

    const TweenSample sample = sampleClock(r.timing, now - r.startTime);
    if (sample.state == TweenSample::State::Waiting) return;

    if (r.status == TweenStatus::Waiting) {
        const char* problem = nullptr;
        if (!detail::startTween(r, *object, component, problem)) {
            log().error("{}: tween dropped: {}", object->path(), problem);
            r.status = TweenStatus::Dead;
            return;
        }
        r.status = TweenStatus::Playing;
    }

    detail::applyTween(r, sample, *object, component);

    if (r.hasUpdate) {
        detail::TweenHooks& hooks = pool_.cold(slot);
        const std::uint32_t restarts = r.restarts;
        guarded(component, "tween update", [&] { hooks.update(); });
        // The callback may have killed or restarted this tween.
        if (r.status != TweenStatus::Playing || r.restarts != restarts) return;
    }

    if (sample.state == TweenSample::State::Finished) {
        r.status = TweenStatus::Dead;
        if (r.hasComplete) {
            detail::TweenHooks& hooks = pool_.cold(slot);
            guarded(component, "tween completion", [&] { hooks.complete(); });
        }
    }
}

// ---- The singleton ----

Tweens& tweens() {
    static Tweens& instance = [] () -> Tweens& {
        static Tweens t;
        scene().addSystem(&t, kTweenSystemOrder);
        return t;
    }();
    return instance;
}

namespace {
// Joins the frame before any code can make a tween, so the very first one steps in its own frame.
// The handle table is brought up first: statics are torn down in reverse order, and the scene's
// objects still release their handles when the scene goes at exit.
[[maybe_unused]] const bool kJoinedFrame = (detail::handles(), tweens(), true);
}  // namespace

}  // namespace px
