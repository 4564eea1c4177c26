#pragma once
// Checks shared by the content tests.
#include "platform/core/GameObject.h"

#include <functional>
#include <string>

namespace test {

// A sprite name the renderer draws: a built-in shape or a PNG under assets/sprites.
bool knownSprite(const std::string& name);
// Whether the object carries the component registered under that name.
bool carries(const px::GameObject& o, const std::string& type);
// Whether the object is the root or one of its descendants.
bool within(const px::GameObject* o, const px::GameObject& root);
// The root and every object below it, depth first.
void forTree(px::GameObject& root, const std::function<void(px::GameObject&)>& fn);

}  // namespace test
