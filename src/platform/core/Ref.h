#pragma once
// Weak handles. The scene owns every object and component; everything else holds a Ref<T>, a slot and a
// generation in the handle table. A Ref whose target has been destroyed is false, and reaching through
// it (operator->) throws MissingReference, which the callback guard reports as a broken set-up.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace px {

class MissingReference : public std::runtime_error {
public:
    // A broken set-up in the thrower's own words ("no object named ...").
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
    // A Ref reached through with nothing behind it.
    MissingReference(bool destroyed, const void* ref, const std::type_info& target)
        : std::runtime_error(destroyed ? "referenced object was destroyed" : "reference is not set"),
          destroyed_(destroyed), ref_(ref), target_(&target) {}
    bool destroyed() const { return destroyed_; }
    // Where the Ref reached through lives, so that the guard can tell which field it is; nullptr for
    // the thrower's own words.
    const void* ref() const { return ref_; }
    // The type the Ref points at.
    const std::type_info& target() const { return *target_; }

private:
    bool destroyed_ = false;
    const void* ref_ = nullptr;  // nullptr when thrown in the thrower's own words
    const std::type_info* target_ = &typeid(void);
};

class Object;

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is the null handle
    constexpr bool operator==(const Handle&) const = default;
};

namespace detail {
class HandleTable {
public:
    Handle allocate(Object* object);
    void release(Handle h);
    Object* resolve(Handle h) const {
        if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    // Counts the handles released so far. While it stays the same, every target resolved earlier is
    // still alive, so a system may keep resolved pointers and look them up again only when it moves.
    std::uint64_t releases() const { return releases_; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint64_t releases_ = 0;
};
HandleTable& handles();
}  // namespace detail

// Anything a Ref can point at: game objects and components.
class Object {
public:
    Object() : handle_(detail::handles().allocate(this)) {}
    virtual ~Object() { detail::handles().release(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it has been destroyed.
    T* get() const { return static_cast<T*>(detail::handles().resolve(handle_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* p = get();
        if (!p) throw MissingReference(handle_.generation != 0, this, typeid(T));
        return *p;
    }
    // Same target (or both unset/destroyed handles that were equal).
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

    // Downcast to a derived component type; null when the target is not a U.
    template <class U>
    Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

private:
    Handle handle_;
};

}  // namespace px
