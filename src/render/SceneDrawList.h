#pragma once
// Reads the live scene into a DrawList: the active objects' mesh and sprite renderers with their world
// matrices, the camera on "MainCamera", the first active light, world-space canvases facing the
// camera and the screen-space canvases laid out at the screen's size. It only reads the scene.
#include "render/DrawList.h"
#include "render/Particles.h"
#include "render/Window.h"

#include <set>
#include <string>

namespace px {
class Scene;
class GameObject;
}  // namespace px

namespace render {

// Drawable pixels per reference unit for a screen of this size: the geometric mean of the width and
// height ratios, so a portrait layout keeps its look on screens a little wider or taller than 9:16.
float canvasScale(PixelSize screen, Vec2 referenceResolution);

class SceneDrawList {
public:
    // Rebuilds the list for the scene as it is now, for a screen of the given size in pixels; particles
    // advance by dt seconds of game time.
    DrawList& build(const px::Scene& scene, PixelSize screen, float dt);
    const DrawList& list() const { return list_; }

private:
    void walk(const px::GameObject& object, const Mat4& parentWorld);
    void addCanvas(const px::GameObject& canvasObject, const Mat4& world);
    void reportOnce(const std::string& key, const std::string& message);

    DrawList list_;
    PixelSize screen_;
    std::set<std::string> reported_;
    // Particle emitters found in the walk; the effects room's component adds one per playing effect.
    std::vector<EmitterItem> emitters_;
    ParticleSimulator particles_;
    struct PendingCanvas {
        const px::GameObject* object;
        Mat4 world;
        int sortOrder;
        long long order;
    };
    std::vector<PendingCanvas> canvases_;
};

}  // namespace render
