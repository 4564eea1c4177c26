#pragma once
// What the scene is seen from and lit by: the cameras and lights that are switched on. The main camera,
// the one the renderer draws the scene from, is the earliest made of the switched-on cameras; the light
// is the earliest made of the switched-on lights. Nothing here goes by an object's name.
#include <vector>

namespace px {

class Camera;
class Light;

class View {
public:
    // nullptr when no camera (light) is switched on.
    Camera* mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    Light* light() const { return lights_.empty() ? nullptr : lights_.front(); }

    // Called by the components as they are switched on and off.
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);
    void sceneCleared();

private:
    std::vector<Camera*> cameras_;  // switched on, in creation order
    std::vector<Light*> lights_;
};

// The current engine's view.
View& view();

}  // namespace px
