#pragma once
// What the renderer draws in one frame, described without the engine: meshes with world matrices and
// materials, sprites, particles, world-space canvases, the screen-space HUD, the camera and the light.
// Everything in it is read from the engine as it stands; drawing moves or simulates nothing.
// The scene walk (SceneDrawList) fills one from the live scene; tests and tools can fill one by hand.
#include "render/MeshBuilder.h"
#include "render/RenderMath.h"

#include <string>
#include <vector>

namespace render {

struct CameraView {
    Vec3 position{0, 10, -10};
    Quat rotation = Quat::euler(45, 0, 0);  // looks along rotation * +Z
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 300;
    Color background{0.53f, 0.74f, 0.9f, 1};
};

struct DirectionalLight {
    Vec3 direction = Vec3{0.3f, -1.0f, 0.45f}.normalized();  // the way the light travels
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float ambient = 0.35f;  // share of light that reaches faces turned away and shadowed ground
    bool shadows = true;
};

struct MeshItem {
    Shape shape = Shape::Box;
    Mat4 world;  // with the pose of an animator above it, if any
    // Material N colours part N of the shape (MeshBuilder.h: the box's top is part 1); a part with no
    // material of its own takes material 0. Alpha below 1 draws a part see-through, after the solid ones.
    std::vector<Color> materials{Color{}};
    std::string texture;  // a sprite name; empty for none
    bool castShadows = true;

    Color material(size_t part) const { return part < materials.size() ? materials[part] : materials.empty() ? Color{} : materials[0]; }
};

struct SpriteItem {
    std::string sprite;
    Mat4 world;  // the object's transform; the sprite lies in its XZ plane unless it faces the camera
    Vec2 size{1, 1};
    Color color;
    bool faceCamera = false;
};

// One particle, facing the camera.
struct ParticleItem {
    Vec3 position;
    float size = 0.2f;  // world units across
    Color color;
    std::string sprite = "softCircle";
    bool additive = false;
};

// A rectangle in canvas units: x, y of the bottom-left corner, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class FillMethod { None, Horizontal, Radial360 };
enum class TextAlign { Left, Center, Right };

// One element of a canvas, drawn in list order (later items on top).
struct UiItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect rect;
    Color color;
    // Image
    std::string sprite;  // empty: a plain rectangle
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;  // 0..1; horizontal fills grow from the left, radial ones clockwise from the bottom
    // Text
    std::string text;  // UTF-8; "\n" breaks lines, long lines wrap at the rectangle's width
    float fontSize = 48;  // canvas units per em
    TextAlign align = TextAlign::Center;
    bool bold = true;
    float outline = 0;  // width of a dark outline around the glyphs, canvas units
};

// A canvas hanging in the world: `world` maps canvas units (x right, y up, centred on its pivot)
// into world space, already turned to face the camera.
struct WorldCanvasItem {
    Mat4 world;
    std::vector<UiItem> items;
};

struct DrawList {
    CameraView camera;
    DirectionalLight light;
    std::vector<MeshItem> meshes;
    std::vector<SpriteItem> sprites;
    std::vector<ParticleItem> particles;  // as the engine's effects simulated them
    std::vector<WorldCanvasItem> worldCanvases;
    // The screen-space canvases in drawing order, rectangles in drawable pixels (px::ui()'s layout).
    std::vector<UiItem> hud;
    // Drawn last, also in drawable pixels (the frame-time overlay).
    std::vector<UiItem> overlay;
};

}  // namespace render
