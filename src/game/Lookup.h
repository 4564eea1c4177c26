#pragma once
// A component found through the scene object that carries it, by the object's name ("GameManager",
// "MainCamera"), as components do at start-up for what the scene does not wire.
#include "platform/core/Scene.h"

#include <string>
#include <string_view>

namespace phalanx {

// The component T on the active scene object named `name`. A missing object or component is a broken
// set-up: MissingReference, which the callback guard reports.
template <class T>
px::Ref<T> componentOn(std::string_view name) {
    px::GameObject* object = px::scene().find(name);
    if (!object) throw px::MissingReference("no object named \"" + std::string(name) + "\"");
    px::Ref<T> component = object->getComponent<T>();
    if (!component) throw px::MissingReference("the object \"" + std::string(name) + "\" lacks the component looked for");
    return component;
}

}  // namespace phalanx
