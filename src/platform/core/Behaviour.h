#pragma once
// The base of every component. Override only the callbacks you need: the scene keeps per-phase lists of
// the components whose type overrides each phase, in creation order.
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace px {

class Collider;

class Behaviour : public Object {
public:
    ~Behaviour() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    // The type name this component was registered under ("CharacterHandler").
    const std::string& typeName() const;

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
    const struct TypeInfo* type_ = nullptr;
    long long order_ = 0;          // creation order across the scene
    unsigned phases_ = 0;          // which per-frame phases this type overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;   // onEnable ran and onDisable has not
    std::vector<Routine::Handle> routines_;
    mutable std::string fallbackName_;
};

}  // namespace px
