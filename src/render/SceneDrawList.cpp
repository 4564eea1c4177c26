/*
 * Flattens the live scene into the DrawList that the renderer draws. build copies the camera and
 * light, then walk descends through the active objects, multiplying matrices, filling the mesh,
 * sprite and particle lists and noting where each canvas stands. Canvases are added last because
 * they need those matrices and the camera's rotation. Animation poses are gathered in a side table
 * during the walk, so the scene's own transforms stay untouched. The list is reused, so a
 * reference returned by build shows new contents after the next call.
 */
#include "render/SceneDrawList.h"

#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/gfx/MeshRenderer.h"
#include "platform/gfx/View.h"
#include "platform/services/Log.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace render {

namespace {

// Returns the first enabled component of the type, passing over disabled ones, or null if there is
// none.
template <class T>
const T* enabledComponent(const px::GameObject& o) {
    for (auto& c : o.components())
        if (auto* p = px::componentCast<T>(c.get()); p && p->enabled()) return p;
    return nullptr;
}

TextAlign textAlign(px::Text::Alignment a) {
    switch (a) {
        case px::Text::Left: return TextAlign::Left;
        case px::Text::Right: return TextAlign::Right;
        case px::Text::Center: break;
    }
    return TextAlign::Center;
}

FillMethod fillMethod(px::Image::FillMethod m) {
    switch (m) {
        case px::Image::Horizontal: return FillMethod::Horizontal;
        case px::Image::Radial360: return FillMethod::Radial360;
        case px::Image::None: break;
    }
    return FillMethod::None;
}

UiItem imageItem(const px::Image& image, const Rect& rect) {
    UiItem item;
    item.kind = UiItem::Kind::Image;
    item.rect = rect;
    item.color = image.color;
    item.sprite = image.sprite;
    item.fill = fillMethod(image.fillMethod);
    item.fillAmount = image.fillAmount;
    return item;
}

UiItem textItem(const px::Text& text, const Rect& rect, float fontScale) {
    UiItem item;
    item.kind = UiItem::Kind::Text;
    item.rect = rect;
    item.color = text.color;
    item.text = text.text;
    item.fontSize = text.fontSize * fontScale;
    item.align = textAlign(text.alignment);
    item.bold = text.bold;
    // Light text gets a thin dark outline so it reads over the bright battlefield.
    float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
    // Red has luminance 0.3 and gets no outline; white has 1 and at font size 50 gets one 3 units
    // wide.
    item.outline = luminance > 0.5f ? item.fontSize * 0.06f : 0.0f;
    return item;
}

// One laid-out element's image and text; `scale` turns its canvas units into the output's units.
void addElement(const px::UiElement& e, float scale, std::vector<UiItem>& out) {
    const Rect rect{e.area.min.x * scale, e.area.min.y * scale, e.area.size.x * scale, e.area.size.y * scale};
    // The image goes in before the text so that the text is drawn over it.
    if (const auto* image = enabledComponent<px::Image>(*e.object)) out.push_back(imageItem(*image, rect));
    // Glyphs scale evenly, so the smaller axis decides and the text still fits: a unit of (2, 1.5)
    // with scale 2 turns font size 10 into 30.
    if (const auto* text = enabledComponent<px::Text>(*e.object)) out.push_back(textItem(*text, rect, std::min(e.unit.x, e.unit.y) * scale));
}

}  // namespace

void SceneDrawList::reportOnce(const std::string& key, const std::string& message) {
    // insert reports true only for a new key. The set is not cleared between builds, so a lasting
    // problem is logged once instead of every frame.
    if (reported_.insert(key).second) px::log().error("{}", message);
}

DrawList& SceneDrawList::build() {
    const px::Scene& scene = px::scene();
    list_.meshes.clear();
    list_.sprites.clear();
    list_.particles.clear();
    list_.worldCanvases.clear();
    list_.hud.clear();
    list_.overlay.clear();
    // Pose values add up, so leftovers from the previous build would move the parts further each
    // frame. Both tables are also keyed by pointers to scene objects, which may be gone by now.
    poses_.clear();
    canvasWorlds_.clear();

    // The camera first: world-space canvases turn to face it.
    list_.camera = CameraView{};
    if (const px::Camera* cam = px::view().mainCamera()) {
        list_.camera.position = cam->transform().position();
        list_.camera.rotation = cam->transform().rotation();
        list_.camera.fieldOfView = cam->fieldOfView;
        list_.camera.nearClip = cam->nearClip;
        list_.camera.farClip = cam->farClip;
        list_.camera.background = cam->background;
    } else {
        reportOnce("camera", "the scene has no camera switched on; drawing from a default view");
    }

    // Without a light the defaults stand. The shadows flag is not copied from the scene, so it
    // keeps its default in either case.
    list_.light = DirectionalLight{};
    if (const px::Light* light = px::view().light()) {
        list_.light.direction = light->transform().forward().normalized();
        list_.light.color = light->color;
        list_.light.intensity = light->intensity;
        list_.light.ambient = light->ambient;
    }

    // An inactive or destroyed object takes its whole subtree with it, here and at each step of
    // walk.
    for (const px::GameObject* root : scene.roots())
        if (root->activeSelf() && !root->destroyed()) walk(*root, Mat4::identity(), false);
    addCanvases();
    return list_;
}

void SceneDrawList::collectPose(const px::Animator& animator) {
    for (const px::PoseValue& v : animator.pose()) {
        const px::Transform* part = animator.transform().find(v.child);
        if (!part) {
            reportOnce("pose:" + animator.gameObject().path() + "/" + v.child,
                       "Animator on '" + animator.gameObject().path() + "': the pose moves \"" + v.child +
                           "\", which is not a child of it; that part is drawn at rest");
            continue;
        }
        // A part seen for the first time starts with a fresh entry. Further values for it are
        // summed, rotations as Euler angles: 10 and 20 degrees about one axis give 30.
        Pose& pose = poses_[&part->gameObject()];
        if (v.property == px::PoseProperty::Rotation) pose.rotation = pose.rotation + v.value;
        else pose.offset = pose.offset + v.value;
    }
}

// Combines the object's rest transform with its pose, if one was collected. Scale is never posed.
Mat4 SceneDrawList::localMatrix(const px::GameObject& o) const {
    const px::Transform& t = o.transform();
    Vec3 position = t.localPosition();
    Quat rotation = t.localRotation();
    if (auto it = poses_.find(&o); it != poses_.end()) {
        // The offset is added in the parent's space, while the pose rotation is multiplied on the
        // right and so turns the part about its own rested axes.
        position = position + it->second.offset;
        rotation = rotation * px::Quat::euler(it->second.rotation);
    }
    return Mat4::trs(position, rotation, t.localScale());
}

// Parents are handled before their children, so an animator's pose is already in the table when
// the matrix of a part below it is computed.
void SceneDrawList::walk(const px::GameObject& o, const Mat4& parentWorld, bool inCanvas) {
    // The animator's pose can move the object itself (""), so it is read before the object's matrix.
    if (const auto* animator = enabledComponent<px::Animator>(o)) collectPose(*animator);
    Mat4 world = parentWorld * localMatrix(o);

    // A canvas subtree is drawn as UI (addCanvases), not as world objects; the walk goes on through it
    // only for the world matrices of the canvases inside it.
    if (const auto* canvas = enabledComponent<px::Canvas>(o)) {
        // Stored for addCanvases, which skips a world-space canvas that has no entry here.
        canvasWorlds_[canvas] = world;
        inCanvas = true;
    }
    if (!inCanvas) addRenderers(o, world);
    for (const px::GameObject* child : o.children())
        if (child->activeSelf() && !child->destroyed()) walk(*child, world, inCanvas);
}

// Runs through all enabled components, so an object with several renderers adds an item for each.
void SceneDrawList::addRenderers(const px::GameObject& o, const Mat4& world) {
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (const auto* mr = px::componentCast<px::MeshRenderer>(c.get())) {
            auto shape = shapeFromName(mr->mesh);
            if (!shape) {
                reportOnce("mesh:" + mr->mesh, "MeshRenderer on '" + o.path() + "': unknown mesh \"" + mr->mesh +
                                                   "\" (box, sphere, cylinder, capsule, cone, plane, quad); drawn as a box");
                shape = Shape::Box;
            }
            MeshItem item;
            item.shape = *shape;
            item.world = world;
            // Emptied first so that only the scene's materials end up in the item.
            item.materials.clear();
            for (const px::Color& m : mr->materials) item.materials.push_back(m);
            // Keeps at least one material in the list, since the renderer reads material 0 even
            // for a mesh of a single part.
            if (item.materials.empty()) item.materials.push_back(Color{});
            item.texture = mr->texture;
            item.castShadows = mr->castShadows;
            list_.meshes.push_back(std::move(item));
        } else if (const auto* sr = px::componentCast<px::SpriteRenderer>(c.get())) {
            list_.sprites.push_back({sr->sprite, world, sr->size, sr->color, sr->faceCamera});
        } else if (const auto* fx = px::componentCast<px::ParticleEffect>(c.get())) {
            // Particles live in world space: the effect's own matrix does not move them.
            for (const px::Particle& p : fx->particles()) {
                // Only position, size and colour are copied; the sprite and the blend choice stay
                // at the item's defaults.
                ParticleItem item;
                item.position = p.position;
                item.size = p.size;
                item.color = p.color;
                list_.particles.push_back(std::move(item));
            }
        }
    }
}

void SceneDrawList::addCanvases() {
    px::UiSystem& ui = px::ui();
    for (const px::Canvas* canvas : ui.canvases()) {
        if (canvas->renderMode == px::Canvas::ScreenSpace) {
            // Screen-space elements are scaled to pixels right here, because the renderer draws
            // the HUD with one unit per pixel.
            float pixels = ui.scaleFactorFor(*canvas);
            for (const px::UiElement& e : ui.elements(*canvas)) addElement(e, pixels, list_.hud);
            continue;
        }
        // World space: a plane at the canvas object, turned to face the camera, worldScale world units
        // per canvas unit. A canvas the walk did not reach (below a destroyed object) is not drawn.
        auto found = canvasWorlds_.find(canvas);
        if (found == canvasWorlds_.end()) continue;
        const Mat4& world = found->second;
        Vec3 position = world.column(3);
        float sx = world.column(0).length(), sy = world.column(1).length();
        WorldCanvasItem item;
        // The camera's rotation replaces the canvas's own, while its scale is kept: a worldScale
        // of 0.01 on an object scaled by 2 makes 100 canvas units 2 world units wide.
        item.world = Mat4::trs(position, list_.camera.rotation, {canvas->worldScale * sx, canvas->worldScale * sy, 1});
        // The canvas object's own image is its background.
        if (const auto* image = enabledComponent<px::Image>(canvas->gameObject())) {
            px::Rect area = ui.canvasArea(*canvas);
            // Added before the elements so that it lies behind them.
            item.items.push_back(imageItem(*image, {area.min.x, area.min.y, area.size.x, area.size.y}));
        }
        // Scale 1 leaves the elements in canvas units, since item.world already does the
        // conversion.
        for (const px::UiElement& e : ui.elements(*canvas)) addElement(e, 1, item.items);
        list_.worldCanvases.push_back(std::move(item));
    }
}

}  // namespace render
