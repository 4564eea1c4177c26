/*
 * Lays out UI elements by deriving frames down the object tree from a canvas, and turns touch
 * events into handler calls and button clicks. No rectangle is kept between calls: the canvas
 * gives a root frame in its own units, and each RectTransform's frame is computed from its
 * parent's. The input phase refreshes the scale factors, then dispatches the events in order. A
 * down event hit-tests and records its receivers under the pointer id; drags and the up follow
 * that record wherever the finger is, and only a click needs a second hit test. Canvases join and
 * leave the list as they are enabled and disabled.
 */
#include "platform/ui/UiSystem.h"

#include "platform/content/Operations.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

namespace px {

namespace {

Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Either component is enough: an object whose image is disabled or not a raycast target can still
// take pointers through its text.
bool takesPointer(const GameObject& o) {
    if (auto image = o.getComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
    if (auto text = o.getComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
    return false;
}

// The nearest component at or above the object that implements the handler and is switched on.
template <class Handler>
Ref<Behaviour> handlerFor(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return Ref<Behaviour>(c.get());
    return {};
}

// Unlike handlerFor, this stops at the nearest button even when it is switched off, so a disabled
// button does not pass its taps to one above it. Whether the button may act is checked on the up
// event.
Ref<Button> buttonFor(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (auto b = o->getComponent<Button>()) return b;
    return {};
}

// A touch panel (the joystick's): an element whose touches go to pointer handlers and to no button.
bool isTouchPanel(GameObject* o) {
    // Both searches go up through the parents, so a button on an ancestor is enough to make this
    // false.
    return !buttonFor(o) && (handlerFor<PointerDownHandler>(o) || handlerFor<DragHandler>(o) || handlerFor<PointerUpHandler>(o));
}

// The receiver was chosen when the touch went down and may have been destroyed or switched off
// since, so it is checked at every delivery. The event is then dropped, not offered to another
// handler.
template <class Handler>
void deliver(const Ref<Behaviour>& receiver, const char* callback, void (Handler::*fn)(const PointerEventData&),
             const PointerEventData& data) {
    Behaviour* b = receiver.get();
    if (!b || !b->isActiveAndEnabled()) return;
    // The handler classes are separate bases beside Behaviour, so reaching one takes a
    // dynamic_cast. It succeeds because handlerFor chose the receiver by the same cast.
    auto* handler = dynamic_cast<Handler*>(b);
    guarded(b, callback, [&] { (handler->*fn)(data); });
}

void click(Button& button) {
    if (button.onClick.empty()) return;
    // An empty reference whose handle has a non-zero generation once named an object. That tells a
    // destroyed target from one never set, which falls back to the button's own object below.
    if (!button.target && button.target.handle().generation != 0) {
        log().error("{} (Button) onClick: the target of \"{}\" was destroyed", button.gameObject().path(), button.onClick);
        return;
    }
    GameObject& target = button.target ? *button.target : button.gameObject();
    auto offers = operationsOffered(target, button.onClick);
    if (offers.empty()) {
        log().error("{} (Button) onClick: no component of \"{}\" offers \"{}\"", button.gameObject().path(), target.path(),
                    button.onClick);
        return;
    }
    // A button calls the first component that offers its operation.
    guarded(&button, "onClick", [&] { offers.front()(button.argument); });
}

}  // namespace

// The size may be negative, as under a negative scale, so the corners are ordered first: min 10
// with size -4 covers 6 to 10. Edges count as inside.
bool Rect::contains(Vec2 p) const {
    Vec2 a = min, b = min + size;
    return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

void UiSystem::inputPhase() {
    refreshCanvases();
    for (const PointerEvent& e : input().take()) dispatch(e);
}

// The canvas lists hold plain pointers and must not outlast the scene. A finger held down across
// the change loses its press, so its later drags and its up reach nobody.
void UiSystem::sceneCleared() {
    presses_.clear();
    canvases_.clear();
    drawOrder_.clear();
}

void UiSystem::add(Canvas& canvas) {
    canvas.scaleFactor = scaleFactorFor(canvas);
    // Keeps the list in creation order whatever the order of enabling, so a canvas switched off
    // and on again returns to its old place among equal sort orders.
    auto at = std::upper_bound(canvases_.begin(), canvases_.end(), &canvas,
                               [](const Canvas* a, const Canvas* b) { return a->creationOrder() < b->creationOrder(); });
    canvases_.insert(at, &canvas);
}

void UiSystem::remove(Canvas& canvas) { canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end()); }

void Canvas::onEnable() { ui().add(*this); }
void Canvas::onDisable() { ui().remove(*this); }

// Screen pixels per canvas unit. A 1080x1920 screen with a 540x1280 reference gives 2 by width and
// 1.5 by height, so Shrink takes 1.5. A reference side of zero or less counts as factor 1.
float UiSystem::scaleFactorFor(const Canvas& canvas) const {
    if (canvas.renderMode != Canvas::ScreenSpace) return 1;
    Vec2 screen = input().screenSize;
    Vec2 ref = canvas.referenceResolution;
    float byWidth = ref.x > 0 ? screen.x / ref.x : 1;
    float byHeight = ref.y > 0 ? screen.y / ref.y : 1;
    switch (canvas.scaleMode) {
    case Canvas::Shrink: return std::min(byWidth, byHeight);
    case Canvas::MatchWidth: return byWidth;
    case Canvas::MatchHeight: return byHeight;
    case Canvas::Balanced: break;
    }
    // The geometric mean, so opposite mismatches cancel: 2 by width and 0.5 by height give 1.
    return std::sqrt(byWidth * byHeight);
}

void UiSystem::refreshCanvases() {
    for (Canvas* c : canvases_) c->scaleFactor = scaleFactorFor(*c);
}

namespace {
// The object's first component of type T, or nullptr: getComponent without a Ref to make and check.
template <class T>
T* componentOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (T* p = componentCast<T>(c.get())) return p;
    return nullptr;
}
}  // namespace

// The search starts at the object itself, so an object with its own canvas belongs to that one and
// not to an enclosing canvas. This matches walk(), which stops at nested canvases.
Canvas* UiSystem::canvasOf(const GameObject& object) const {
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = componentOf<Canvas>(*o)) return c;
    return nullptr;
}

UiSystem::Frame UiSystem::rootFrame(const Canvas& canvas) const {
    Frame f;
    if (canvas.renderMode == Canvas::ScreenSpace) {
        float k = scaleFactorFor(canvas);
        f.rect = {{0, 0}, k > 0 ? input().screenSize / k : Vec2{}};
    } else if (auto rt = canvas.gameObject().getComponent<RectTransform>()) {
        // Puts the pivot at the origin: a width of 200 with pivot 0.25 runs from -50 to 150.
        f.rect = {mul(rt->sizeDelta, rt->pivot) * -1.0f, rt->sizeDelta};
    } else {
        f.rect = {{-50, -50}, {100, 100}};  // a RectTransform's default size, centred on the object
    }
    return f;
}

Rect UiSystem::canvasArea(const Canvas& canvas) const { return rootFrame(canvas).rect; }

// On one axis: a parent from 0 to 400 with unit 1 and anchors 0 and 0.5 gives a span of 200. A
// sizeDelta of -20 and scale 2 make the size 360. With pivot 0.5 and anchoredPosition 10 the pivot
// lies at 110, so the rectangle runs from -70 to 290. Rotation plays no part.
UiSystem::Frame UiSystem::childFrame(const Frame& parent, const RectTransform& rt) {
    const Rect& p = parent.rect;
    Vec2 anchorMin = p.min + mul(p.size, rt.anchorMin);
    Vec2 anchorMax = p.min + mul(p.size, rt.anchorMax);
    Vec2 span = anchorMax - anchorMin;
    Vec3 s3 = rt.gameObject().transform().localScale();
    Vec2 scale{s3.x, s3.y};
    // The span is cut from a parent rectangle that already includes the scales above, while
    // sizeDelta is not scaled yet, so only sizeDelta is multiplied by the parent's unit.
    Vec2 size = mul(span + mul(rt.sizeDelta, parent.unit), scale);
    // The object's own scale is left out here, so scaling it grows it about its pivot without
    // moving it.
    Vec2 pivotAt = anchorMin + mul(span, rt.pivot) + mul(rt.anchoredPosition, parent.unit);
    Frame f;
    f.rect = {pivotAt - mul(size, rt.pivot), size};
    f.unit = mul(parent.unit, scale);
    return f;
}

// Climbs to the canvas and builds the frames on the way back. An object without a RectTransform
// hands on its parent's frame, as in walk(), but inactive objects get a frame here too.
UiSystem::Frame UiSystem::frameOf(const GameObject& object, const Canvas& canvas) const {
    if (&object == &canvas.gameObject() || !object.parent()) return rootFrame(canvas);
    Frame parent = frameOf(*object.parent(), canvas);
    const RectTransform* rt = componentOf<RectTransform>(object);
    return rt ? childFrame(parent, *rt) : parent;
}

Rect UiSystem::canvasRect(const RectTransform& rect) const {
    const Canvas* canvas = canvasOf(rect.gameObject());
    if (!canvas) return {};
    return frameOf(rect.gameObject(), *canvas).rect;
}

Rect UiSystem::screenRect(const RectTransform& rect) const {
    const Canvas* canvas = canvasOf(rect.gameObject());
    if (!canvas || canvas->renderMode != Canvas::ScreenSpace) return {};
    float k = scaleFactorFor(*canvas);
    Rect r = frameOf(rect.gameObject(), *canvas).rect;
    return {r.min * k, r.size * k};
}

Vec2 UiSystem::screenPosition(const RectTransform& rect) const {
    Rect r = screenRect(rect);
    return r.min + mul(r.size, rect.pivot);
}

void UiSystem::setScreenPosition(RectTransform& rect, Vec2 screenPoint) {
    const Canvas* canvas = canvasOf(rect.gameObject());
    if (!canvas || canvas->renderMode != Canvas::ScreenSpace) return;
    const GameObject& o = rect.gameObject();
    // The parent's unit, because childFrame multiplies anchoredPosition by that and not by the
    // element's own scale. With unit 2 and scale factor 1.5, one step of anchoredPosition is 3
    // pixels, so a move of 30 pixels adds 10.
    Vec2 unit = (&o == &canvas->gameObject() || !o.parent()) ? Vec2{1, 1} : frameOf(*o.parent(), *canvas).unit;
    Vec2 pixels = unit * scaleFactorFor(*canvas);
    // Under a parent scaled to zero no change of anchoredPosition moves the element, so it is left
    // as it is.
    if (pixels.x == 0 || pixels.y == 0) return;
    Vec2 move = screenPoint - screenPosition(rect);
    rect.anchoredPosition += Vec2{move.x / pixels.x, move.y / pixels.y};
}

// Visits a parent before its children and siblings in their order. Hit-testing relies on this, as
// a later visit replaces an earlier hit.
template <class Visit>
void UiSystem::walk(const Canvas& canvas, GameObject& object, const Frame& parent, Visit& visit) const {
    if (!object.activeInHierarchy()) return;
    Frame frame = parent;
    if (&object != &canvas.gameObject()) {
        // One pass over the components, for the first RectTransform and any canvas.
        RectTransform* rt = nullptr;
        for (const auto& c : object.components()) {
            // Returning here leaves out the children as well. The visit waits for the end of the
            // loop, so a canvas listed after the RectTransform is still noticed.
            if (componentCast<Canvas>(c.get())) return;  // a canvas of its own, walked as such
            if (!rt) rt = componentCast<RectTransform>(c.get());
        }
        if (rt) {
            frame = childFrame(parent, *rt);
            visit(object, *rt, frame);
        }
    }
    for (GameObject* child : object.children()) walk(canvas, *child, frame, visit);
}

// The result is a shared buffer that the next call rewrites, and raycast() makes such a call.
const std::vector<Canvas*>& UiSystem::canvases() const {
    // A handful of canvases: an insertion sort keeps equal sort orders in creation order and needs no
    // buffer, so drawing and hit-testing allocate nothing once the list has its size.
    drawOrder_.assign(canvases_.begin(), canvases_.end());
    for (size_t i = 1; i < drawOrder_.size(); ++i)
        for (size_t j = i; j > 0 && drawOrder_[j - 1]->sortOrder > drawOrder_[j]->sortOrder; --j)
            std::swap(drawOrder_[j - 1], drawOrder_[j]);
    return drawOrder_;
}

std::vector<UiElement> UiSystem::elements(const Canvas& canvas) const {
    std::vector<UiElement> out;
    auto visit = [&](GameObject& o, RectTransform& rt, const Frame& f) { out.push_back({&o, &rt, f.rect, f.unit}); };
    walk(canvas, canvas.gameObject(), rootFrame(canvas), visit);
    return out;
}

GameObject* UiSystem::raycast(Vec2 screenPoint) const {
    GameObject* hit = nullptr;
    raycast({&screenPoint, 1}, {&hit, 1});
    return hit;
}

// Entries of hits match screenPoints by index, so hits must be at least as long.
void UiSystem::raycast(std::span<const Vec2> screenPoints, std::span<GameObject*> hits) const {
    std::fill(hits.begin(), hits.end(), nullptr);
    if (screenPoints.empty()) return;
    for (Canvas* canvas : canvases()) {
        if (canvas->renderMode != Canvas::ScreenSpace) continue;
        float k = scaleFactorFor(*canvas);
        if (k <= 0) continue;
        // The points in the canvas's units, and the box around them: an element clear of the box
        // lies under none of them.
        std::vector<Vec2>& points = canvasPoints_;
        points.clear();
        Vec2 lo = screenPoints[0] / k, hi = lo;
        for (Vec2 s : screenPoints) {
            const Vec2 p = s / k;
            points.push_back(p);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        auto visit = [&](GameObject& o, RectTransform&, const Frame& f) {
            const Vec2 a = f.rect.min, b = f.rect.min + f.rect.size;
            // Strict comparisons keep an element that merely touches the box, in line with the
            // inclusive edges of contains().
            if (std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y || std::min(a.y, b.y) > hi.y) return;
            int takes = -1;  // whether the element takes pointer events, asked once it lies under a point
            for (std::size_t i = 0; i < points.size(); ++i) {
                if (!f.rect.contains(points[i])) continue;
                if (takes < 0) takes = takesPointer(o) ? 1 : 0;
                // Earlier hits stay, so the touch falls through to what lies beneath.
                if (!takes) break;
                // A touch panel never covers a button, whichever is drawn later, so every button gets its taps.
                if (hits[i] && buttonFor(hits[i]) && isTouchPanel(&o)) continue;
                hits[i] = &o;
            }
        };
        walk(*canvas, canvas->gameObject(), rootFrame(*canvas), visit);
    }
}

void UiSystem::dispatch(const PointerEvent& e) {
    PointerEventData data;
    data.position = e.position;
    data.pointerId = e.pointerId;
    switch (e.type) {
    case PointerEvent::Type::Down: {
        GameObject* hit = raycast(e.position);
        Press press;
        press.pressPosition = press.last = e.position;
        if (hit) {
            press.down = handlerFor<PointerDownHandler>(hit);
            press.drag = handlerFor<DragHandler>(hit);
            press.up = handlerFor<PointerUpHandler>(hit);
            press.button = buttonFor(hit);
        }
        // Stored before the handler runs, so a handler that clears the scene does not have the
        // press put back afterwards. It also replaces a press with the same id whose up never
        // came.
        presses_[e.pointerId] = press;
        data.pressPosition = e.position;
        deliver<PointerDownHandler>(press.down, "onPointerDown", &PointerDownHandler::onPointerDown, data);
        break;
    }
    case PointerEvent::Type::Drag: {
        // A drag belongs to the touch that went down; one without a down reaches nobody.
        auto it = presses_.find(e.pointerId);
        if (it == presses_.end()) return;
        data.pressPosition = it->second.pressPosition;
        // Measured from the previous event, not from the press: a down at x 100 and drags to 110
        // and 125 give 10, then 15.
        data.delta = e.position - it->second.last;
        it->second.last = e.position;
        // Copied out of the map, since the handler may clear the presses and end the entry's life.
        Ref<Behaviour> receiver = it->second.drag;
        deliver<DragHandler>(receiver, "onDrag", &DragHandler::onDrag, data);
        break;
    }
    case PointerEvent::Type::Up: {
        auto it = presses_.find(e.pointerId);
        if (it == presses_.end()) return;
        Press press = it->second;
        presses_.erase(it);
        data.pressPosition = press.pressPosition;
        data.delta = e.position - press.last;
        deliver<PointerUpHandler>(press.up, "onPointerUp", &PointerUpHandler::onPointerUp, data);
        // Looked up only after the up handler has run, as that may have destroyed or disabled the
        // button.
        if (Button* b = press.button.get(); b && b->isActiveAndEnabled() && b->interactable) {
            // The finger may have wandered in between; only where it lifts counts, and any child
            // of the same button will do.
            if (buttonFor(raycast(e.position)) == press.button) click(*b);
        }
        break;
    }
    }
}

}  // namespace px
