/*
 * Stores changes to an object and passes them on to its scene. A new tag, a flipped active flag or
 * an added component is written to the object first, because the scene reads the object's state
 * back while it updates its lists and runs callbacks.
 */
#include "platform/core/GameObject.h"

#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

#include <ostream>
#include <stdexcept>
#include <utility>

namespace px {

Tag& Tag::operator=(std::string value) {
    if (value == value_) return *this;
    // The old tag names the list the scene must take the object out of; the new one is read back
    // through the owner, so it has to be in place before the call.
    std::string before = std::exchange(value_, std::move(value));
    owner_.scene().retagged(owner_, before);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) { return out << tag.str(); }

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_.activationChanged(*this);
}

GameObject& GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size()))
        throw std::out_of_range("child index " + std::to_string(index) + " of \"" + name + "\" (it has " +
                                std::to_string(children_.size()) + ")");
    return *children_[index];
}

std::string GameObject::path() const {
    std::string p = name;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

Behaviour& GameObject::addComponent(const TypeInfo& type) {
    auto c = type.create();
    Behaviour& ref = *c;
    attach(std::move(c), type.phases, type.typeId, &type);
    return ref;
}

void GameObject::attach(std::unique_ptr<Behaviour> c, unsigned phases, std::uint32_t typeId, const TypeInfo* type) {
    c->owner_ = this;
    c->phases_ = phases;
    c->typeId_ = typeId;
    // Looked up once here and kept: the loader, the dump and operations by name read it from the component.
    const Behaviour& made = *c;
    c->type_ = type ? type : registry().find(std::type_index(typeid(made)));
    Behaviour& b = *c;
    components_.push_back(std::move(c));
    // May run awake and onEnable at once, so the owner, phases and type are set and the component
    // is already in the list.
    scene_.registerBehaviour(b);
}

}  // namespace px
