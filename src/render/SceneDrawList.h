#pragma once
// Reads the live scene into a DrawList: the active objects' mesh and sprite renderers with their world
// matrices (posed by their animators), the particles the engine's effects simulated, the engine's main
// camera and light (px::view()), and the canvases as px::ui() lays them out, so every rectangle
// is drawn where a pointer hits it. It only reads the scene: poses are applied to the matrices it
// computes, never to the transforms.
#include "render/DrawList.h"

#include <set>
#include <string>
#include <unordered_map>

namespace px {
class Animator;
class Canvas;
class GameObject;
}  // namespace px

namespace render {

class SceneDrawList {
public:
    // Rebuilds the list for px::scene() as it is now. The HUD is laid out for px::input().screenSize
    // (the window sets it to the drawable size every frame), as the UI system hit-tests it.
    DrawList& build();
    const DrawList& list() const { return list_; }

private:
    // The pose an object gets from the animators above it: Euler degrees on top of its rotation and an
    // offset added to its local position.
    struct Pose {
        Vec3 rotation;
        Vec3 offset;
    };
    void collectPose(const px::Animator& animator);
    Mat4 localMatrix(const px::GameObject& object) const;
    void walk(const px::GameObject& object, const Mat4& parentWorld, bool inCanvas);
    // The object's mesh and sprite renderers and its effect's particles.
    void addRenderers(const px::GameObject& object, const Mat4& world);
    void addCanvases();
    void reportOnce(const std::string& key, const std::string& message);

    DrawList list_;
    std::set<std::string> reported_;
    std::unordered_map<const px::GameObject*, Pose> poses_;
    // World matrices of the canvases met in the walk, for the world-space ones.
    std::unordered_map<const px::Canvas*, Mat4> canvasWorlds_;
};

}  // namespace render
