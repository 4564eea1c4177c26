/*
 * Keeps the switched-on cameras and lights sorted by creation order, so the front of each list is
 * the one in use whatever the order of switching on. Components enter and leave through onEnable
 * and onDisable.
 */
#include "platform/gfx/View.h"

#include "platform/gfx/MeshRenderer.h"

#include <algorithm>

namespace px {

namespace {
template <class T>
void insertByCreation(std::vector<T*>& list, T& item) {
    // If cameras 1 and 3 are listed, camera 2 lands between them.
    auto at = std::upper_bound(list.begin(), list.end(), &item,
                               [](const T* a, const T* b) { return a->creationOrder() < b->creationOrder(); });
    list.insert(at, &item);
}
template <class T>
void erase(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

void View::add(Camera& camera) { insertByCreation(cameras_, camera); }
void View::remove(Camera& camera) { erase(cameras_, camera); }
void View::add(Light& light) { insertByCreation(lights_, light); }
void View::remove(Light& light) { erase(lights_, light); }

// Forgets the pointers without touching the components; a later remove simply finds nothing.
void View::sceneCleared() {
    cameras_.clear();
    lights_.clear();
}

void Camera::onEnable() { view().add(*this); }
void Camera::onDisable() { view().remove(*this); }
void Light::onEnable() { view().add(*this); }
void Light::onDisable() { view().remove(*this); }

}  // namespace px
