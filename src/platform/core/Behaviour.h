#pragma once
// The base of every component. Override only the callbacks you need: the scene keeps per-phase lists of
// the components whose type overrides each phase, in creation order.
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace px {

class Collider;
struct TypeInfo;

// A C++ type's own name without its namespaces ("Probe" for test::Probe), for types never registered.
std::string className(const std::type_info& type);

// The per-frame phases a component type takes part in: the ones it overrides.
enum Phase : unsigned { PhaseFixedUpdate = 1, PhaseUpdate = 2, PhaseLateUpdate = 4 };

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
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    long long order_ = 0;          // creation order across the scene
    unsigned phases_ = 0;          // which per-frame phases this type overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // onEnable ran and onDisable has not
    std::vector<Routine::Handle> routines_;
    mutable std::string fallbackName_;
};

// The phases T overrides; a component is called only in those.
template <class T>
constexpr unsigned phasesOf() {
    unsigned p = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) p |= PhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) p |= PhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) p |= PhaseLateUpdate;
    return p;
}

}  // namespace px
