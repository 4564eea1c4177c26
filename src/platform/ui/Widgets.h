#pragma once
// On-screen UI data: canvases, rectangles, images, text and buttons. Screen-space canvases use the
// portrait reference resolution 1080 x 1920 scaled to the screen; world-space canvases hang above
// objects and face the camera. The UI system (UiSystem.h) lays them out, hit-tests them and delivers
// pointer events; the renderer draws them. Nothing here knows about the window or the GPU.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <string>

namespace px {

// The root of a UI tree. A screen-space canvas covers the whole screen: its size in canvas units is the
// screen size divided by scaleFactor, so the reference layout fits and anchored elements follow the
// screen's edges on other aspect ratios.
class Canvas final : public Behaviour {
public:
    enum RenderMode { ScreenSpace = 0, WorldSpace = 1 };
    friend constexpr std::array<std::string_view, 2> enumNames(RenderMode) { return {"ScreenSpace", "WorldSpace"}; }
    // How scaleFactor follows the screen, from the ratios of screen to reference width and height:
    // Balanced takes their geometric mean (the default), Shrink the smaller one so the
    // whole reference layout is always on screen, the others one side only.
    enum ScaleMode { Balanced = 0, Shrink = 1, MatchWidth = 2, MatchHeight = 3 };
    friend constexpr std::array<std::string_view, 4> enumNames(ScaleMode) { return {"Balanced", "Shrink", "MatchWidth", "MatchHeight"}; }
    RenderMode renderMode = ScreenSpace;
    ScaleMode scaleMode = Balanced;
    Vec2 referenceResolution{1080, 1920};
    float scaleFactor = 1;  // screen pixels per canvas unit; set by the UI system from the screen size
    int sortOrder = 0;      // higher canvases are drawn later and receive pointer events first
    float worldScale = 0.01f;  // world units per canvas unit, for world-space canvases

    // The UI system keeps the switched-on canvases (UiSystem.cpp).
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Canvas>& f) {
        f.field("renderMode", &Canvas::renderMode)
            .field("scaleMode", &Canvas::scaleMode)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("sortOrder", &Canvas::sortOrder)
            .field("worldScale", &Canvas::worldScale);
    }
};

// A rectangle relative to its parent rectangle (the nearest ancestor with a RectTransform, else the
// canvas): anchors and pivot in 0..1, anchoredPosition (canvas units) from the anchor point to the pivot,
// sizeDelta (canvas units) the size beyond the anchors' span. The object's local scale (x and y) scales
// the rectangle and its children about the pivot. A RectTransform on the canvas's own object is the
// canvas's rectangle: the whole screen for a screen-space canvas, sizeDelta about the pivot in world space.
class RectTransform final : public Behaviour {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void describe(Fields<RectTransform>& f) {
        f.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta);
    }
};

// A picture or plain rectangle filling its RectTransform. A filled image shows fillAmount (0..1) of
// itself: from the left (Horizontal) or clockwise from the bottom (Radial360).
// With raycastTarget it takes pointer events, even when fully transparent (a touch panel).
class Image final : public Behaviour {
public:
    enum FillMethod { None = 0, Horizontal = 1, Radial360 = 2 };
    friend constexpr std::array<std::string_view, 3> enumNames(FillMethod) { return {"None", "Horizontal", "Radial360"}; }
    std::string sprite;  // a sprite name the renderer knows; empty is a plain rectangle
    Color color = Color::white();
    FillMethod fillMethod = None;
    float fillAmount = 1;
    bool raycastTarget = true;

    static void describe(Fields<Image>& f) {
        f.field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount)
            .field("raycastTarget", &Image::raycastTarget);
    }
};

// A label in its RectTransform. Labels let pointer events through unless raycastTarget is set, so that
// prices and counters over the touch panel never swallow a touch.
class Text final : public Behaviour {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };
    friend constexpr std::array<std::string_view, 3> enumNames(Alignment) { return {"Left", "Center", "Right"}; }
    std::string text;
    Color color = Color::white();
    float fontSize = 48;  // canvas units
    Alignment alignment = Center;
    bool bold = true;
    bool raycastTarget = false;

    static void describe(Fields<Text>& f) {
        f.field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold)
            .field("raycastTarget", &Text::raycastTarget);
    }
};

// Runs an operation by name ("GameManager.NextLevel") on the target object (its own object when unset)
// when clicked: a pointer goes down on the button (or a child of it) and comes up on it again. The button
// needs something that takes pointer events: an Image on it or on a child. An operation that takes one
// argument ("Controls.Toggle") gets `argument` (false, 3, "text").
class Button final : public Behaviour {
public:
    Ref<GameObject> target;
    std::string onClick;
    Json argument;
    bool interactable = true;

    static void describe(Fields<Button>& f) {
        f.field("target", &Button::target)
            .field("onClick", &Button::onClick)
            .field("argument", &Button::argument)
            .field("interactable", &Button::interactable);
    }
};

}  // namespace px
