#include "render/SceneDrawList.h"

#include "platform/core/Scene.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/services/Log.h"
#include "platform/ui/Widgets.h"
#include "render/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

Vec3 toRender(px::Vec3 v) { return {v.x, v.y, v.z}; }
Vec2 toRender(px::Vec2 v) { return {v.x, v.y}; }
Quat toRender(px::Quat q) { return {q.x, q.y, q.z, q.w}; }
Color toRender(px::Color c) { return {c.r, c.g, c.b, c.a}; }

Mat4 localMatrix(const px::Transform& t) {
    return Mat4::trs(toRender(t.localPosition()), toRender(t.localRotation()), toRender(t.localScale()));
}

template <class T>
const T* enabledComponent(const px::GameObject& o) {
    for (auto& c : o.components())
        if (auto* p = dynamic_cast<const T*>(c.get()); p && p->enabled()) return p;
    return nullptr;
}

TextAlign toRender(px::Text::Alignment a) {
    switch (a) {
        case px::Text::Left: return TextAlign::Left;
        case px::Text::Right: return TextAlign::Right;
        case px::Text::Center: break;
    }
    return TextAlign::Center;
}

FillMethod toRender(px::Image::FillMethod m) {
    switch (m) {
        case px::Image::Horizontal: return FillMethod::Horizontal;
        case px::Image::Radial360: return FillMethod::Radial360;
        case px::Image::None: break;
    }
    return FillMethod::None;
}

// Lays out one canvas subtree: each active object's rectangle inside its parent's, then its image and
// its text, children after their parent so they draw on top.
void layoutUi(const px::GameObject& o, const Rect& parent, Vec2 inheritedScale, float unitsToOutput, std::vector<UiItem>& out) {
    Rect rect = parent;
    Vec2 scale = inheritedScale;
    if (const auto* rt = enabledComponent<px::RectTransform>(o)) {
        px::Vec3 ls = o.transform().localScale();
        RectPlacement placement{toRender(rt->anchorMin), toRender(rt->anchorMax), toRender(rt->pivot),
                      {rt->anchoredPosition.x * inheritedScale.x, rt->anchoredPosition.y * inheritedScale.y},
                      {rt->sizeDelta.x * inheritedScale.x, rt->sizeDelta.y * inheritedScale.y},
                      {ls.x, ls.y}};
        rect = resolveRect(parent, placement);
        scale = {inheritedScale.x * ls.x, inheritedScale.y * ls.y};
    }
    Rect outRect{rect.x * unitsToOutput, rect.y * unitsToOutput, rect.width * unitsToOutput, rect.height * unitsToOutput};
    if (const auto* image = enabledComponent<px::Image>(o)) {
        UiItem item;
        item.kind = UiItem::Kind::Image;
        item.rect = outRect;
        item.color = toRender(image->color);
        item.sprite = image->sprite;
        item.fill = toRender(image->fillMethod);
        item.fillAmount = image->fillAmount;
        out.push_back(std::move(item));
    }
    if (const auto* text = enabledComponent<px::Text>(o)) {
        UiItem item;
        item.kind = UiItem::Kind::Text;
        item.rect = outRect;
        item.color = toRender(text->color);
        item.text = text->text;
        item.fontSize = text->fontSize * std::min(scale.x, scale.y) * unitsToOutput;
        item.align = toRender(text->alignment);
        item.bold = text->bold;
        // Light text gets a thin dark outline so it reads over the bright battlefield.
        float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
        item.outline = luminance > 0.5f ? item.fontSize * 0.06f : 0.0f;
        out.push_back(std::move(item));
    }
    for (const px::GameObject* child : o.children())
        if (child->activeSelf()) layoutUi(*child, rect, scale, unitsToOutput, out);
}

}  // namespace

float canvasScale(PixelSize screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
    return std::sqrt((static_cast<float>(screen.width) / reference.x) * (static_cast<float>(screen.height) / reference.y));
}

void SceneDrawList::reportOnce(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) px::log().error("{}", message);
}

DrawList& SceneDrawList::build(const px::Scene& scene, PixelSize screen, float dt) {
    screen_ = screen;
    list_.meshes.clear();
    list_.sprites.clear();
    list_.particles.clear();
    list_.worldCanvases.clear();
    list_.hud.clear();
    list_.overlay.clear();
    list_.hudScale = 1;  // screen canvases are laid out straight into pixels
    canvases_.clear();
    emitters_.clear();

    // The camera first: world-space canvases turn to face it during the walk.
    list_.camera = CameraView{};
    bool haveCamera = false;
    const px::GameObject* cameraObject = scene.find("MainCamera");
    if (!cameraObject) {
        if (auto any = scene.findObjectOfType<px::Camera>()) cameraObject = &any->gameObject();
        reportOnce("camera", "the scene has no object named \"MainCamera\"; drawing from a default view");
    }
    if (cameraObject) {
        list_.camera.position = toRender(cameraObject->transform().position());
        list_.camera.rotation = toRender(cameraObject->transform().rotation());
        if (const auto* cam = enabledComponent<px::Camera>(*cameraObject)) {
            list_.camera.fieldOfView = cam->fieldOfView;
            list_.camera.nearClip = cam->nearClip;
            list_.camera.farClip = cam->farClip;
            list_.camera.background = toRender(cam->background);
            haveCamera = true;
        }
    }
    if (!haveCamera && cameraObject) reportOnce("camera-component", "\"MainCamera\" has no Camera component; using default lens");

    list_.light = DirectionalLight{};
    if (auto light = scene.findObjectOfType<px::Light>(); light && light->enabled()) {
        list_.light.direction = toRender(light->transform().forward()).normalized();
        list_.light.color = toRender(light->color);
        list_.light.intensity = light->intensity;
        list_.light.ambient = light->ambient;
    }

    for (const px::GameObject* root : scene.roots())
        if (root->activeSelf() && !root->destroyed()) walk(*root, Mat4::identity());

    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const PendingCanvas& a, const PendingCanvas& b) { return a.sortOrder < b.sortOrder; });
    for (const PendingCanvas& c : canvases_) addCanvas(*c.object, c.world);
    particles_.update(emitters_, dt, list_.particles);
    return list_;
}

void SceneDrawList::walk(const px::GameObject& o, const Mat4& parentWorld) {
    Mat4 world = parentWorld * localMatrix(o.transform());

    if (const auto* canvas = enabledComponent<px::Canvas>(o)) {
        // A canvas subtree is drawn as UI, not as world objects.
        canvases_.push_back({&o, world, canvas->sortOrder, static_cast<long long>(canvases_.size())});
        return;
    }
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (const auto* mr = dynamic_cast<const px::MeshRenderer*>(c.get())) {
            auto shape = shapeFromName(mr->mesh);
            if (!shape) {
                reportOnce("mesh:" + mr->mesh, "MeshRenderer on '" + o.path() + "': unknown mesh \"" + mr->mesh +
                                                   "\" (box, sphere, cylinder, capsule, cone, plane, quad); drawn as a box");
                shape = Shape::Box;
            }
            MeshItem item;
            item.shape = *shape;
            item.world = world;
            item.color = mr->materials.empty() ? Color{} : toRender(mr->materials.front());
            item.texture = mr->texture;
            item.castShadows = mr->castShadows;
            list_.meshes.push_back(std::move(item));
        } else if (const auto* sr = dynamic_cast<const px::SpriteRenderer*>(c.get())) {
            list_.sprites.push_back({sr->sprite, world, toRender(sr->size), toRender(sr->color), sr->faceCamera});
        }
    }
    for (const px::GameObject* child : o.children())
        if (child->activeSelf() && !child->destroyed()) walk(*child, world);
}

void SceneDrawList::addCanvas(const px::GameObject& o, const Mat4& world) {
    const auto* canvas = enabledComponent<px::Canvas>(o);
    if (canvas->renderMode == px::Canvas::ScreenSpace) {
        float scale = canvasScale(screen_, toRender(canvas->referenceResolution));
        // The canvas spans the screen in its own units; its children lay out inside that.
        Rect screenRect{0, 0, static_cast<float>(screen_.width) / scale, static_cast<float>(screen_.height) / scale};
        for (const px::GameObject* child : o.children())
            if (child->activeSelf()) layoutUi(*child, screenRect, {1, 1}, scale, list_.hud);
        return;
    }
    // World space: centred on the object, turned to face the camera, worldScale world units per unit.
    Rect rect{-50, -50, 100, 100};
    if (const auto* rt = enabledComponent<px::RectTransform>(o))
        rect = {-rt->sizeDelta.x * rt->pivot.x, -rt->sizeDelta.y * rt->pivot.y, rt->sizeDelta.x, rt->sizeDelta.y};
    Vec3 position = world.column(3);
    float sx = world.column(0).length(), sy = world.column(1).length();
    WorldCanvasItem item;
    item.world = Mat4::trs(position, list_.camera.rotation, {canvas->worldScale * sx, canvas->worldScale * sy, 1});
    if (const auto* image = enabledComponent<px::Image>(o)) {
        UiItem bg;
        bg.rect = rect;
        bg.color = toRender(image->color);
        bg.sprite = image->sprite;
        bg.fill = toRender(image->fillMethod);
        bg.fillAmount = image->fillAmount;
        item.items.push_back(std::move(bg));
    }
    for (const px::GameObject* child : o.children())
        if (child->activeSelf()) layoutUi(*child, rect, {1, 1}, 1, item.items);
    list_.worldCanvases.push_back(std::move(item));
}

}  // namespace render
