#pragma once
// The base of every component. Override only the callbacks you need: the scene keeps per-phase lists of
// the components whose type overrides each phase, in creation order.
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace px {

class Collider;
struct TypeInfo;

// A C++ type's own name without its namespaces ("Probe" for test::Probe), for types never registered.
std::string className(const std::type_info& type);

namespace detail {
// Component types are numbered as they are first named in a type test or an addComponent, so a type
// test compares numbers instead of walking the C++ type's base classes (and their names).
std::uint32_t nextComponentTypeId();
template <class T>
std::uint32_t componentTypeId() {
    static const std::uint32_t id = nextComponentTypeId();
    return id;
}
// Whether a component of the type numbered `exact` is a T, for a T other types derive from: asked of
// the C++ types once per pair and remembered. The engine runs on one thread.
template <class T>
bool derivesFrom(std::uint32_t exact, const Behaviour& b);
}  // namespace detail

// The per-frame phases a component type takes part in, and the trigger callbacks it hears: the ones it
// overrides.
enum Phase : unsigned {
    PhaseFixedUpdate = 1,
    PhaseUpdate = 2,
    PhaseLateUpdate = 4,
    PhaseTriggerEnter = 8,
    PhaseTriggerStay = 16,
    PhaseTriggerExit = 32
};

class Behaviour : public Object {
public:
    ~Behaviour() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    // The type name this component was registered under ("CharacterHandler"); a type that was never
    // registered (a test's helper) goes by its C++ class name.
    const std::string& typeName() const;
    // The registered description of this component's type (fields, operations), or nullptr.
    const TypeInfo* typeInfo() const { return type_; }

    // Components are numbered as they are made, across the scene; lists in creation order go by it.
    long long creationOrder() const { return order_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // On and its object active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    // Whether its type overrides that phase or callback (one not overridden does nothing, and is not called).
    bool takesPart(Phase p) const { return (phases_ & p) != 0; }

    // Starts a routine; its body runs at once up to its first wait.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    template <class T>
    friend T* componentCast(Behaviour* component);
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint32_t typeId_ = 0;     // detail::componentTypeId of its own C++ type
    long long order_ = 0;          // creation order across the scene
    unsigned phases_ = 0;          // which per-frame phases this type overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // onEnable ran and onDisable has not
    bool routineListed_ = false;   // in the scene's list of components with routines
    std::vector<Routine::Handle> routines_;
    mutable std::string fallbackName_;
};

// The phases and trigger callbacks T overrides; a component is called only in those.
template <class T>
constexpr unsigned phasesOf() {
    unsigned p = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) p |= PhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) p |= PhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) p |= PhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Behaviour::*)(Collider&)>) p |= PhaseTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), void (Behaviour::*)(Collider&)>) p |= PhaseTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), void (Behaviour::*)(Collider&)>) p |= PhaseTriggerExit;
    return p;
}

template <class T>
T* componentCast(Behaviour* component) {
    if constexpr (std::is_same_v<T, Behaviour>) {
        return component;
    } else if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return dynamic_cast<T*>(component);  // an interface beside Behaviour (a pointer handler)
    } else {
        if (component->typeId_ == detail::componentTypeId<T>()) return static_cast<T*>(component);
        if constexpr (std::is_final_v<T>) return nullptr;
        else return detail::derivesFrom<T>(component->typeId_, *component) ? static_cast<T*>(component) : nullptr;
    }
}

namespace detail {
// Per T: for each type id, 0 not asked yet, 1 a T, 2 not a T.
template <class T>
bool derivesFrom(std::uint32_t exact, const Behaviour& b) {
    static std::vector<std::uint8_t> known;
    if (exact >= known.size()) known.resize(exact + 1, 0);
    if (known[exact] == 0) known[exact] = dynamic_cast<const T*>(&b) ? 1 : 2;
    return known[exact] == 1;
}
}  // namespace detail

}  // namespace px
