#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children and components.
// The scene owns it; hold it through Ref<GameObject>.
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace px {

class Behaviour;
class Scene;
struct TypeInfo;
template <class T>
constexpr unsigned phasesOf();
namespace detail {
template <class T>
std::uint32_t componentTypeId();
}
// The component as a T (or a type derived from T), or nullptr. For T itself it compares type ids, not
// the C++ types' names (Behaviour.h).
template <class T>
T* componentCast(Behaviour* component);
template <class T>
const T* componentCast(const Behaviour* component) {
    return componentCast<T>(const_cast<Behaviour*>(component));
}

class GameObject;

// An object's tag. It reads as a string; assigning one tells the scene, which keeps its objects by tag
// so that a lookup by tag visits only the objects that carry it.
class Tag {
public:
    Tag(const Tag&) = delete;
    Tag& operator=(std::string value);
    Tag& operator=(const Tag& other) { return *this = other.value_; }

    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    bool operator==(std::string_view other) const { return value_ == other; }
    bool operator==(const Tag& other) const { return value_ == other.value_; }
    friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

private:
    friend class GameObject;
    explicit Tag(GameObject& owner) : owner_(owner) {}
    GameObject& owner_;
    std::string value_ = "Untagged";
};

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    Tag tag{*this};
    // 0 to 31; the physics world's layer matrix and queries go by it.
    int layer() const { return layer_; }
    void setLayer(int layer) {
        layer_ = layer;
        transform_.tellWatcher();
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switches the object on or off; children follow through activeInHierarchy.
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Throws std::out_of_range for a missing index.
    GameObject& child(int index) const;
    // Path of names from the scene root, "Parent/Child".
    std::string path() const;

    // Adds a component (awake and onEnable run at once when the object is active). It takes part in
    // the per-frame phases its type overrides, and no others.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c), phasesOf<T>(), detail::componentTypeId<T>());
        return ref;
    }
    // Adds a component of a registered type (the loader builds components from their type names).
    Behaviour& addComponent(const TypeInfo& type);
    // The first component of type T (or derived), or an unset Ref.
    template <class T>
    Ref<T> getComponent() const {
        for (auto& c : components_)
            if (T* p = componentCast<T>(c.get())) return Ref<T>(p);
        return {};
    }
    template <class T>
    std::vector<Ref<T>> getComponents() const {
        std::vector<Ref<T>> out;
        for (auto& c : components_)
            if (T* p = componentCast<T>(c.get())) out.emplace_back(p);
        return out;
    }
    // This object and its descendants, depth first; inactive ones only with includeInactive.
    template <class T>
    Ref<T> getComponentInChildren(bool includeInactive = false) const {
        if (activeInHierarchy_ || includeInactive)
            if (auto r = getComponent<T>()) return r;
        for (auto* ch : children_)
            if (auto r = ch->getComponentInChildren<T>(includeInactive)) return r;
        return {};
    }
    template <class T>
    void getComponentsInChildren(std::vector<Ref<T>>& out, bool includeInactive = false) const {
        if (activeInHierarchy_ || includeInactive)
            for (auto& r : getComponents<T>()) out.push_back(r);
        for (auto* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    Ref<T> getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto r = o->getComponent<T>()) return r;
        return {};
    }
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    void attach(std::unique_ptr<Behaviour> c, unsigned phases, std::uint32_t typeId, const TypeInfo* type = nullptr);
    void refreshActive(bool parentActive);

    Scene& scene_;
    int layer_ = 0;
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    std::uint64_t sequence_ = 0;  // creation order, for the scene's lists
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the scene adopts the object
    bool destroyed_ = false;
    bool adopted_ = false;  // lifecycle calls start once the loader has finished building the tree
    double destroyAt_ = -1;
};

}  // namespace px
