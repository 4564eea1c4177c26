#pragma once
// The UI system: lays out canvases, hit-tests them and turns pointer events into handler calls and
// button clicks. At the start of every frame it takes the frame's pointer events from px::input() (the
// window and --input files both push there), sets each canvas's scaleFactor from the screen size and
// delivers the events in arrival order.
//
// Draw order, which is also the order of being on top: canvases by sortOrder (equal ones in scene
// order), and within a canvas depth first, a parent before its children, earlier siblings before later
// ones. A point hits the last element in that order that is active, takes pointer events (an enabled
// Image with raycastTarget, or a Text with raycastTarget) and whose screen rectangle contains it, with
// one exception: a touch panel (an element whose touches go to pointer handlers and to no button, such
// as the joystick's full-screen panel) never covers a button, so every button receives its taps
// wherever it lies on the panel. Anything else drawn over a button covers it.
// Only screen-space canvases take pointer events. A Canvas below another canvas starts its own tree.
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"

#include <map>
#include <span>
#include <vector>

namespace px {

// An axis-aligned rectangle, origin bottom-left, y up.
struct Rect {
    Vec2 min;
    Vec2 size;
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    // Edges count as inside.
    bool contains(Vec2 p) const;
    bool operator==(const Rect&) const = default;
};

// One element of a canvas as the renderer draws it.
struct UiElement {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Rect area;  // canvas units, relative to the canvas's rectangle origin
    // Canvas units per unit of this element's own, after its local scale and those above it (a label
    // in a half-size panel has its font at half size).
    Vec2 unit{1, 1};
};

class UiSystem {
public:
    // The input phase: every canvas's scale for the screen, then the frame's pointer events in order.
    void inputPhase();
    void sceneCleared();

    // Delivers one pointer event now (the input phase calls this for every event of the frame).
    void dispatch(const PointerEvent& e);
    // Sets every switched-on canvas's scaleFactor from the current screen size (a canvas gets its own
    // as it is switched on).
    void refreshCanvases();
    // Screen pixels per canvas unit for this canvas on the current screen (1 for world space).
    float scaleFactorFor(const Canvas& canvas) const;

    // The canvas's own rectangle in canvas units: the whole screen from its bottom-left for a screen-space
    // canvas; for a world-space canvas its RectTransform's sizeDelta about the pivot, centred on the
    // object (100 x 100 without a RectTransform).
    Rect canvasArea(const Canvas& canvas) const;

    // The canvas an object belongs to: the nearest Canvas on it or above it; nullptr outside any.
    Canvas* canvasOf(const GameObject& object) const;
    // The element's rectangle in canvas units: for a screen-space canvas from the screen's bottom-left,
    // for a world-space canvas from the canvas object's position. Empty outside any canvas.
    Rect canvasRect(const RectTransform& rect) const;
    // The element's rectangle in screen pixels; empty unless it is on a screen-space canvas.
    Rect screenRect(const RectTransform& rect) const;
    // Screen position of the element's pivot, and moving the element so that its pivot is there
    // (through anchoredPosition; its anchors and size stay).
    Vec2 screenPosition(const RectTransform& rect) const;
    void setScreenPosition(RectTransform& rect, Vec2 screenPoint);

    // The element that a touch at a screen point hits (the rule above), or nullptr.
    GameObject* raycast(Vec2 screenPoint) const;
    // The same for several points in one walk over the canvases: hits[i] is what a touch at
    // screenPoints[i] hits. The spans have the same length.
    void raycast(std::span<const Vec2> screenPoints, std::span<GameObject*> hits) const;

    // Enabled canvases with an active object, in draw order. Valid until a canvas is switched on or
    // off, or canvases() is called again.
    const std::vector<Canvas*>& canvases() const;

    // Called by the canvases as they are switched on and off.
    void add(Canvas& canvas);
    void remove(Canvas& canvas);
    // The active elements of a canvas in draw order, for the renderer.
    std::vector<UiElement> elements(const Canvas& canvas) const;

private:
    // A laid-out rectangle and the size of one of the element's own canvas units after the local
    // scales above it.
    struct Frame {
        Rect rect;
        Vec2 unit{1, 1};
    };
    Frame rootFrame(const Canvas& canvas) const;
    static Frame childFrame(const Frame& parent, const RectTransform& rect);
    // The frame of the object's rectangle; an object without a RectTransform passes its parent's through.
    Frame frameOf(const GameObject& object, const Canvas& canvas) const;
    template <class Visit>
    void walk(const Canvas& canvas, GameObject& object, const Frame& parent, Visit& visit) const;

    struct Press {
        Ref<Behaviour> down, drag, up;
        Ref<Button> button;
        Vec2 pressPosition, last;
    };
    std::map<int, Press> presses_;  // by pointer id, from down to up
    std::vector<Canvas*> canvases_;  // switched on, in creation order
    mutable std::vector<Canvas*> drawOrder_;  // canvases_ by sortOrder, made by canvases()
    mutable std::vector<Vec2> canvasPoints_;  // raycast's points in a canvas's units, kept for their room
};

// The current engine's UI system.
UiSystem& ui();

}  // namespace px
