#include "platform/tween/Tweens.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenWrite.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace px {

using detail::TweenExtras;
using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenStatus;

namespace {

using detail::live;

// How many tweens ahead the phase asks for the written fields of their targets.
constexpr std::size_t kPrefetchAhead = 8;

}  // namespace

// ---- Tween handle ----

namespace {
void setFlag(TweenRecord& r, std::uint8_t flag, bool on) { r.flags = on ? (r.flags | flag) : (r.flags & ~flag); }
}  // namespace

Tween& Tween::setDelay(float seconds) {
    if (auto* r = record()) {
        extras().delay = seconds > 0 ? seconds : 0;  // also turns NaN into no delay
        r->begin = extras().startTime + extras().delay;
    }
    return *this;
}

Tween& Tween::setEase(Ease ease, float overshoot, float period) {
    if (auto* r = record()) {
        r->ease = ease;
        extras().overshoot = overshoot;
        extras().period = period;
        setFlag(*r, detail::kShaped, overshoot != kDefaultOvershoot || period != kDefaultPeriod);
        detail::settle(*r);
    }
    return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
    if (auto* r = record()) {
        r->loops = static_cast<std::int16_t>(count == kEndlessLoops ? kEndlessLoops : std::clamp(count, 1, detail::kMaxLoops));
        r->loopType = type;
        detail::settle(*r);
    }
    return *this;
}

Tween& Tween::onUpdate(TweenCallback callback) {
    if (auto* r = record()) {
        setFlag(*r, detail::kHasUpdate, static_cast<bool>(callback));
        extras().update = std::move(callback);
        detail::settle(*r);
    }
    return *this;
}

Tween& Tween::onComplete(TweenCallback callback) {
    if (auto* r = record()) {
        setFlag(*r, detail::kHasComplete, static_cast<bool>(callback));
        extras().complete = std::move(callback);
    }
    return *this;
}

bool Tween::active() const { return record() != nullptr; }

// ---- Making tweens ----

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tween Tweens::make(TweenKind kind, GameObject& object, Behaviour* component, void* field, float duration) {
    std::uint32_t slot = pool_.acquire();
    // Keeps pushing onto the active list free of allocations once the pool has its size.
    if (active_.capacity() < pool_.capacity()) active_.reserve(pool_.capacity());
    TweenRecord& r = pool_.hot(slot);
    TweenExtras& extras = pool_.cold(slot);
    extras.generation = nextGeneration_++;
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    extras.object = object.handle();
    Behaviour* maker = runningComponent();
    extras.maker = maker ? maker->handle() : Handle{};
    r.field = field;
    extras.target = component ? component->handle() : object.handle();
    if (component) r.flags |= detail::kOnComponent;
    r.kind = kind;
    r.rate = duration > 0 ? 1.0 / duration : 0.0;
    extras.startTime = time().time;
    r.begin = extras.startTime;
    r.status = TweenStatus::Waiting;
    active_.push_back(slot);
    return Tween(this, slot, extras.generation);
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
    Tween t = make(TweenKind::Position, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), to, detail::kChannelsXYZ);
    return t;
}

Tween Tweens::moveY(GameObject& object, float y, float duration) {
    Tween t = make(TweenKind::Position, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), Vec3{0, y, 0}, detail::kChannelY);
    return t;
}

Tween Tweens::moveLocal(GameObject& object, Vec3 to, float duration) {
    Tween t = make(TweenKind::LocalPosition, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), to, detail::kChannelsXYZ);
    return t;
}

Tween Tweens::moveLocalY(GameObject& object, float y, float duration) {
    Tween t = make(TweenKind::LocalPosition, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), Vec3{0, y, 0}, detail::kChannelY);
    return t;
}

Tween Tweens::jump(GameObject& object, Vec3 to, float jumpPower, int jumps, float duration) {
    Tween t = make(TweenKind::Jump, object, nullptr, &object.transform(), duration);
    TweenRecord& r = pool_.hot(t.slot_);
    setTarget(r, to, detail::kChannelsXYZ);
    r.from[3] = jumpPower;
    r.to[3] = static_cast<float>(std::max(jumps, 1));
    return t;
}

Tween Tweens::rotate(GameObject& object, Vec3 euler, float duration, RotateMode mode) {
    Tween t = make(TweenKind::Rotation, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), euler, detail::kChannelsXYZ);
    pool_.cold(t.slot_).rotateMode = mode;
    return t;
}

Tween Tweens::rotateLocal(GameObject& object, Vec3 euler, float duration, RotateMode mode) {
    Tween t = make(TweenKind::LocalRotation, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), euler, detail::kChannelsXYZ);
    pool_.cold(t.slot_).rotateMode = mode;
    return t;
}

Tween Tweens::lookAt(GameObject& object, Vec3 point, float duration, Axis constraint) {
    Tween t = make(TweenKind::LookAt, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), point, detail::kChannelsXYZ);
    pool_.cold(t.slot_).axis = constraint;
    return t;
}

Tween Tweens::scale(GameObject& object, Vec3 to, float duration) {
    Tween t = make(TweenKind::Scale, object, nullptr, &object.transform(), duration);
    setTarget(pool_.hot(t.slot_), to, detail::kChannelsXYZ);
    return t;
}

Tween Tweens::color(MeshRenderer& renderer, Color to, float duration, int materialIndex) {
    Tween t = make(TweenKind::MaterialColor, renderer.gameObject(), &renderer, &renderer, duration);
    setTarget(pool_.hot(t.slot_), to, detail::kChannelsAll);
    pool_.cold(t.slot_).materialIndex = materialIndex;
    return t;
}

Tween Tweens::color(SpriteRenderer& sprite, Color to, float duration) {
    Tween t = make(TweenKind::SpriteColor, sprite.gameObject(), &sprite, &sprite.color, duration);
    setTarget(pool_.hot(t.slot_), to, detail::kChannelsAll);
    return t;
}

Tween Tweens::fill(Image& image, float to, float duration) {
    Tween t = make(TweenKind::Fill, image.gameObject(), &image, &image.fillAmount, duration);
    pool_.hot(t.slot_).to[0] = to;
    pool_.hot(t.slot_).channels = detail::kChannelX;
    return t;
}

Tween Tweens::fade(Image& image, float alpha, float duration) {
    Tween t = make(TweenKind::ImageColor, image.gameObject(), &image, &image.color, duration);
    setTarget(pool_.hot(t.slot_), Color{0, 0, 0, alpha}, detail::kChannelW);
    return t;
}

Tween Tweens::fade(Text& text, float alpha, float duration) {
    Tween t = make(TweenKind::TextColor, text.gameObject(), &text, &text.color, duration);
    setTarget(pool_.hot(t.slot_), Color{0, 0, 0, alpha}, detail::kChannelW);
    return t;
}

Tween Tweens::fade(SpriteRenderer& sprite, float alpha, float duration) {
    Tween t = make(TweenKind::SpriteColor, sprite.gameObject(), &sprite, &sprite.color, duration);
    setTarget(pool_.hot(t.slot_), Color{0, 0, 0, alpha}, detail::kChannelW);
    return t;
}

Tween Tweens::anchorPos(RectTransform& rect, Vec2 to, float duration) {
    Tween t = make(TweenKind::AnchoredPosition, rect.gameObject(), &rect, &rect.anchoredPosition, duration);
    setTarget(pool_.hot(t.slot_), Vec3{to.x, to.y, 0}, detail::kChannelX | detail::kChannelY);
    return t;
}

Tween Tweens::anchorPosX(RectTransform& rect, float x, float duration) {
    Tween t = make(TweenKind::AnchoredPosition, rect.gameObject(), &rect, &rect.anchoredPosition, duration);
    setTarget(pool_.hot(t.slot_), Vec3{x, 0, 0}, detail::kChannelX);
    return t;
}

Tween Tweens::anchorPosY(RectTransform& rect, float y, float duration) {
    Tween t = make(TweenKind::AnchoredPosition, rect.gameObject(), &rect, &rect.anchoredPosition, duration);
    setTarget(pool_.hot(t.slot_), Vec3{0, y, 0}, detail::kChannelY);
    return t;
}

// ---- Control by object ----

int Tweens::kill(GameObject& object) {
    const Handle h = object.handle();
    int n = 0;
    for (std::uint32_t slot : active_) {
        TweenRecord& r = pool_.hot(slot);
        if (pool_.cold(slot).object == h && live(r)) {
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
        TweenExtras& extras = pool_.cold(slot);
        if (extras.object != h || !live(r)) continue;
        ++n;
        extras.startTime = now;
        r.begin = now + extras.delay;
        ++extras.restarts;
        if (!detail::playing(r)) continue;
        // Back to the start value now; the delay then runs again before it moves.
        if (detail::handles().resolve(extras.target)) detail::applyTween(r, 0, 0, extras.materialIndex);
    }
    return n;
}

bool Tweens::running(std::uint32_t slot) const {
    const TweenRecord& r = pool_.hot(slot);
    // A tween whose component has gone is not yet dropped, but no longer counts.
    return live(r) && detail::handles().resolve(pool_.cold(slot).target) != nullptr;
}

bool Tweens::isTweening(const GameObject& object) const {
    const Handle h = object.handle();
    for (std::uint32_t slot : active_)
        if (pool_.cold(slot).object == h && running(slot)) return true;
    return false;
}

std::size_t Tweens::count() const {
    return static_cast<std::size_t>(std::count_if(active_.begin(), active_.end(), [&](std::uint32_t s) { return running(s); }));
}

void Tweens::clear() {
    for (std::uint32_t slot : active_) pool_.hot(slot).status = TweenStatus::Dead;
    if (inPhase_) return;  // the running phase frees them as it passes
    for (std::uint32_t slot : active_) drop(slot);
    active_.clear();
}

// ---- The tween phase ----

void Tweens::drop(std::uint32_t slot) { pool_.release(slot); }

// The first step after the delay: reads the start values. False when the target cannot take the tween.
[[gnu::always_inline]] inline bool Tweens::startPlaying(std::uint32_t slot) {
    TweenRecord& r = pool_.hot(slot);
    const char* problem = nullptr;
    if (!detail::startTween(r, pool_.cold(slot), problem)) [[unlikely]] {
        refuse(slot, problem);
        return false;
    }
    r.status = TweenStatus::Playing;
    detail::settle(r);
    return true;
}

// Drops a tween whose target cannot take it, saying why.
[[gnu::noinline]] void Tweens::refuse(std::uint32_t slot, const char* problem) {
    // The target is alive here, and with it its object.
    const auto* object = static_cast<const GameObject*>(detail::handles().resolve(pool_.cold(slot).object));
    log().error("{}: tween dropped: {}", object->path(), problem);
    pool_.hot(slot).status = TweenStatus::Dead;
}

// The step of a gliding tween in the middle of its cycle: what nearly every running tween takes in
// nearly every frame, without the full clock. Gives the same value as step() would. False, doing
// nothing, for any other tween or moment (waiting, dead, or landing in this step).
[[gnu::always_inline]] inline bool Tweens::glide(std::uint32_t slot, TweenRecord& r, double now) {
    if (r.status != TweenStatus::Gliding) return false;
    const double active = now - r.begin;
    const double t = active * r.rate;
    // Past the start and short of the end by more than the snap (so not landing in this step).
    if (!(active > 0 && 1 - t >= kTimeSnap * r.rate)) return false;
    const float within = static_cast<float>(t);
    detail::applyTween(r, within, evaluate(r.ease, within),
                       r.kind == TweenKind::MaterialColor ? pool_.cold(slot).materialIndex : 0);
    return true;
}

// The full step: delay, start values, loops, the landing and the callbacks. The target is alive.
void Tweens::step(std::uint32_t slot, double now, const detail::HandleTable& table) {
    // The pool's chunks never move, so this reference survives callbacks that make new tweens.
    TweenRecord& r = pool_.hot(slot);
    if (!live(r)) return;

    const TweenSample sample = sampleActive(now - r.begin, r.rate, r.loops, r.loopType);
    if (sample.state == TweenSample::State::Waiting) return;

    if (r.status == TweenStatus::Waiting && !startPlaying(slot)) return;

    // Most tweens keep the default overshoot and period and never touch their extras here.
    const bool shaped = r.flags & detail::kShaped;
    const float blend = blendOf(r.loopType, sample, r.ease, shaped ? pool_.cold(slot).overshoot : kDefaultOvershoot,
                                shaped ? pool_.cold(slot).period : kDefaultPeriod);
    detail::applyTween(r, sample.time, blend, r.kind == TweenKind::MaterialColor ? pool_.cold(slot).materialIndex : 0);

    if (r.flags & (detail::kHasUpdate | detail::kHasComplete)) finishStep(slot, sample.state == TweenSample::State::Finished, table);
    else if (sample.state == TweenSample::State::Finished) r.status = TweenStatus::Dead;
}

void Tweens::tweenPhase(float /*dt*/) {
    // Each tween's clock is game time since it was made, so the frame's step needs no adding up.
    const double now = time().time;
    const detail::HandleTable& table = detail::handles();
    const std::uint64_t releases = table.releases();
    // Targets were alive when their tweens were made or last checked; only a release since then can
    // have taken one away (a component lives only as long as its object, so one look-up answers for both).
    bool check = releases != checkedReleases_;
    inPhase_ = true;
    std::size_t kept = 0;
    // Tweens made by callbacks are appended during the loop and get their first step in it.
    for (std::size_t i = 0; i < active_.size();) {
        // A run of tweens that glide or are dropped: no game code runs here, so no tween is added, no
        // handle released, and the list stays where it is.
        std::uint32_t* const slots = active_.data();
        const std::size_t n = active_.size();
        for (; i < n; ++i) {
            // The records are read in order, which the processor's own prefetching follows, but their
            // targets lie all over the heap: asking early for the written field of a tween further on
            // hides most of the wait for it (asking for memory freed meanwhile does no harm).
            if (i + kPrefetchAhead < n) __builtin_prefetch(pool_.hot(slots[i + kPrefetchAhead]).field, 1);
            const std::uint32_t slot = slots[i];
            TweenRecord& r = pool_.hot(slot);
            if (check && live(r) && !table.resolve(pool_.cold(slot).target)) {
                drop(slot);  // its target is gone: no step, no callbacks
                continue;
            }
            if (!glide(slot, r, now)) break;
            slots[kept++] = slot;
        }
        if (i == n) break;
        // The full step, which may run callbacks.
        const std::uint32_t slot = slots[i++];
        step(slot, now, table);
        check = check || table.releases() != releases;
        if (pool_.hot(slot).status == TweenStatus::Dead) drop(slot);
        else active_[kept++] = slot;
    }
    active_.resize(kept);
    inPhase_ = false;
    if (table.releases() == releases) checkedReleases_ = releases;
}

// The callbacks of a step, in their order: update, then completion on the last step.
void Tweens::finishStep(std::uint32_t slot, bool finished, const detail::HandleTable& table) {
    TweenRecord& r = pool_.hot(slot);
    TweenExtras& extras = pool_.cold(slot);
    Object& target = *table.resolve(extras.target);  // alive at every step
    const bool onComponent = r.flags & detail::kOnComponent;
    // Failures name the component that made the tween (else the tweened component) and the target.
    auto* component = static_cast<Behaviour*>(table.resolve(extras.maker));
    if (!component && onComponent) component = static_cast<Behaviour*>(&target);
    const GameObject* subject = onComponent ? &static_cast<Behaviour&>(target).gameObject() : &static_cast<GameObject&>(target);
    if (r.flags & detail::kHasUpdate) {
        const std::uint32_t restarts = extras.restarts;
        guarded(component, "tween update", subject, [&] { extras.update(); });
        // The callback may have killed or restarted this tween.
        if (!detail::playing(r) || extras.restarts != restarts) return;
    }
    if (!finished) return;
    r.status = TweenStatus::Dead;
    if (r.flags & detail::kHasComplete) guarded(component, "tween completion", subject, [&] { extras.complete(); });
}

}  // namespace px
