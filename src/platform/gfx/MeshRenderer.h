#pragma once
// What the renderer draws for an object: a procedural mesh with per-renderer materials.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace px {

class MeshRenderer : public Behaviour {
public:
    // "box", "sphere", "cylinder", "capsule", "cone" or "plane", unit sized and centred on the object.
    std::string mesh = "box";
    // Material colours; a mesh uses the first, and index N is what "material N" of the renderer means.
    std::vector<Color> materials{Color::white()};
    std::string texture;  // optional, a resource path of an image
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
    std::string sprite;  // a sprite name the renderer knows
    Color color = Color::white();
    Vec2 size{1, 1};
    bool faceCamera = false;

    static void describe(Fields<SpriteRenderer>& f) {
        f.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("size", &SpriteRenderer::size)
            .field("faceCamera", &SpriteRenderer::faceCamera);
    }
};

// A perspective camera; the one on the object named "MainCamera" draws the scene.
class Camera : public Behaviour {
public:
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

// A directional light shining along its object's forward.
class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1;
    float ambient = 0.35f;

    static void describe(Fields<Light>& f) {
        f.field("color", &Light::color).field("intensity", &Light::intensity).field("ambient", &Light::ambient);
    }
};

}  // namespace px
