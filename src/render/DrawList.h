#pragma once
// What the renderer draws in one frame, described without the engine: meshes with world matrices and
// materials, sprites, particles, world-space canvases, the screen-space HUD, the camera and the light.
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
    Mat4 world;
    Color color;  // alpha below 1 draws the mesh see-through, after the solid ones
    std::string texture;  // a sprite name; empty for none
    bool castShadows = true;
};

struct SpriteItem {
    std::string sprite;
    Mat4 world;  // the object's transform; the sprite lies in its XZ plane unless it faces the camera
    Vec2 size{1, 1};
    Color color;
    bool faceCamera = false;
};

struct ParticleItem {
    Vec3 position;
    float size = 0.2f;  // world units across
    float rotation = 0;  // degrees about the view axis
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
    std::vector<ParticleItem> particles;  // simulated ones are appended by ParticleSimulator
    std::vector<WorldCanvasItem> worldCanvases;
    // The screen-space canvas: rectangles in canvas units, `hudScale` drawable pixels per unit.
    std::vector<UiItem> hud;
    float hudScale = 0.5f;
    // Drawn last in drawable pixels (the frame-time overlay).
    std::vector<UiItem> overlay;
};

}  // namespace render
