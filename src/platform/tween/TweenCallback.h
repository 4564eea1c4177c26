#pragma once
// A tween's update or completion callback: a move-only void() callable that keeps its captures inside
// the tween record, so starting a tween with a callback costs no heap allocation as long as the captures
// fit in kInlineSize bytes (a `this`, a few references and numbers). Larger captures are moved to the
// heap once, when the tween is made; calling never allocates. A callable that is trivially copyable
// (most lambdas: a `this`, references and numbers) is moved by copying its bytes and needs no destroying,
// so storing and dropping it make no indirect call.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace px {

class TweenCallback;

// What a TweenCallback can be made from: a void() callable other than a TweenCallback itself.
template <class F>
concept TweenCallable = !std::is_same_v<std::remove_cvref_t<F>, TweenCallback> && std::is_invocable_v<std::decay_t<F>&>;

class TweenCallback {
public:
    static constexpr std::size_t kInlineSize = 48;

    TweenCallback() = default;

    template <TweenCallable F>
    TweenCallback(F&& f) {  // NOLINT(google-explicit-constructor): lambdas convert implicitly
        construct(std::forward<F>(f));
    }

    // Stores f in place of what this holds. An empty callback (a tween's, before its first callback is
    // set) makes f where it will stay, with no temporary to copy from.
    template <TweenCallable F>
    void assign(F&& f) {
        if (ops_) {
            // The old callable may own what f refers to: f is made before the old one goes.
            *this = TweenCallback(std::forward<F>(f));
            return;
        }
        construct(std::forward<F>(f));
    }

    TweenCallback(TweenCallback&& other) noexcept { takeFrom(other); }
    TweenCallback& operator=(TweenCallback&& other) noexcept {
        if (this != &other) {
            reset();
            takeFrom(other);
        }
        return *this;
    }
    TweenCallback(const TweenCallback&) = delete;
    TweenCallback& operator=(const TweenCallback&) = delete;
    ~TweenCallback() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Calls the stored callable; calling an empty callback is a programmer's mistake.
    void operator()() { ops_->call(storage_); }

    void reset() {
        if (ops_ && ops_->destroy) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        void (*call)(void* self);
        void (*moveTo)(void* self, void* destination);  // move-constructs into destination, destroys self; null: copy the bytes
        void (*destroy)(void* self);                    // null: nothing to destroy
    };

    // Makes the callable in storage_; ops_ is set once it stands, so a throwing copy leaves this empty.
    template <class F>
    void construct(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (fitsInline<Fn>()) {
            ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
            ops_ = &inlineOps<Fn>;
        } else {
            ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
            ops_ = &heapOps<Fn>;
        }
    }

    template <class Fn>
    static constexpr bool fitsInline() {
        return sizeof(Fn) <= kInlineSize && alignof(Fn) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<Fn>;
    }

    template <class Fn>
    static void moveInline(void* self, void* destination) {
        ::new (destination) Fn(std::move(*static_cast<Fn*>(self)));
        static_cast<Fn*>(self)->~Fn();
    }
    template <class Fn>
    static void destroyInline(void* self) {
        static_cast<Fn*>(self)->~Fn();
    }

    template <class Fn>
    static constexpr Ops inlineOps = {
        [](void* self) { (*static_cast<Fn*>(self))(); },
        std::is_trivially_copyable_v<Fn> ? nullptr : &moveInline<Fn>,
        std::is_trivially_copyable_v<Fn> ? nullptr : &destroyInline<Fn>,
    };

    // The heap copy's pointer moves by copying it.
    template <class Fn>
    static constexpr Ops heapOps = {
        [](void* self) { (**static_cast<Fn**>(self))(); },
        nullptr,
        [](void* self) { delete *static_cast<Fn**>(self); },
    };

    void takeFrom(TweenCallback& other) noexcept {
        if (!other.ops_) return;
        if (other.ops_->moveTo) other.ops_->moveTo(other.storage_, storage_);
        else std::memcpy(storage_, other.storage_, kInlineSize);
        ops_ = other.ops_;
        other.ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage_[kInlineSize];
    const Ops* ops_ = nullptr;
};

}  // namespace px
