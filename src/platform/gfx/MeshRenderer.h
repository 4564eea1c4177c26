#pragma once
// What the renderer draws for an object: a procedural mesh with per-renderer materials.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace px {

class MeshRenderer : public Behaviour {
public:
    // "box", "sphere", "cylinder", "capsule", "cone", "plane" or "quad", centred on the object:
    // box 1 x 1 x 1; sphere diameter 1; cylinder diameter 1, height 1; capsule diameter 1, height 2;
    // cone base diameter 1 at y -0.5, apex at +0.5; plane 1 x 1 facing +Y; quad 1 x 1 facing -Z.
    std::string mesh = "box";
    // Material colours: index N is "material N". Material N colours part N of the mesh and a part with
    // no material of its own takes material 0. A box has two parts: part 0 its four sides and its bottom,
    // part 1 its top face (a tile's face over its grout, a wall's tips, the ground's colour band over
    // its earth); every other mesh is one part, all material 0. Alpha below 1 draws a part see-through.
    // (Sized, not braced: GCC 12 warns falsely about a braced list here wherever it is inlined.)
    std::vector<Color> materials = std::vector<Color>(1, Color::white());
    std::string texture;  // optional: a resource path of a PNG ("textures/Wood"), or a built-in sprite name
    bool castShadows = true;

    static void describe(Fields<MeshRenderer>& f) {
        f.field("mesh", &MeshRenderer::mesh)
            .field("materials", &MeshRenderer::materials)
            .field("texture", &MeshRenderer::texture)
            .field("castShadows", &MeshRenderer::castShadows);
    }
};

// A flat picture: lying on the ground (the default) or facing the camera.
class SpriteRenderer : public Behaviour {
public:
    // "circle", "ring", "softCircle", "rounded", "white", or a PNG in assets/sprites/ by name.
    std::string sprite;
    Color color = Color::white();
    Vec2 size{1, 1};  // world units, times the object's scale
    bool faceCamera = false;

    static void describe(Fields<SpriteRenderer>& f) {
        f.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("size", &SpriteRenderer::size)
            .field("faceCamera", &SpriteRenderer::faceCamera);
    }
};

// A perspective camera. The renderer draws from the main one (px::view().mainCamera()).
class Camera : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 300;
    Color background{0.53f, 0.74f, 0.9f, 1};

    static void describe(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClip", &Camera::nearClip)
            .field("farClip", &Camera::farClip)
            .field("background", &Camera::background);
    }
};

// A directional light shining along its object's forward; the scene is lit by px::view().light().
class Light : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

    Color color = Color::white();
    float intensity = 1;
    float ambient = 0.35f;

    static void describe(Fields<Light>& f) {
        f.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
    }
};

}  // namespace px
