#pragma once
// On-screen UI data: canvases, rectangles, images, text and buttons. Screen-space canvases use the
// portrait reference resolution 1080 x 1920 scaled to the screen; world-space canvases hang above
// objects and face the camera.
#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"

#include <string>

namespace px {

class Canvas : public Behaviour {
public:
    enum RenderMode { ScreenSpace = 0, WorldSpace = 1 };
    RenderMode renderMode = ScreenSpace;
    Vec2 referenceResolution{1080, 1920};
    float scaleFactor = 1;  // screen pixels per reference unit, set from the screen size
    int sortOrder = 0;
    float worldScale = 0.01f;  // world units per canvas unit, for world-space canvases

    static void describe(Fields<Canvas>& f) {
        f.field("renderMode", &Canvas::renderMode)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("sortOrder", &Canvas::sortOrder)
            .field("worldScale", &Canvas::worldScale);
    }
};

// A rectangle relative to its parent rectangle (or the canvas): anchors and pivot in 0..1,
// anchoredPosition from the anchor point to the pivot, sizeDelta the size beyond the anchors' span.
class RectTransform : public Behaviour {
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

class Image : public Behaviour {
public:
    enum FillMethod { None = 0, Horizontal = 1, Radial360 = 2 };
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

class Text : public Behaviour {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };
    std::string text;
    Color color = Color::white();
    float fontSize = 48;  // canvas units
    Alignment alignment = Center;
    bool bold = true;

    static void describe(Fields<Text>& f) {
        f.field("text", &Text::text)
            .field("color", &Text::color)
            .field("fontSize", &Text::fontSize)
            .field("alignment", &Text::alignment)
            .field("bold", &Text::bold);
    }
};

// Runs an operation by name ("GameManager.NextLevel") on the target object when pressed.
class Button : public Behaviour {
public:
    Ref<GameObject> target;
    std::string onClick;
    bool interactable = true;

    static void describe(Fields<Button>& f) {
        f.field("target", &Button::target).field("onClick", &Button::onClick).field("interactable", &Button::interactable);
    }
};

}  // namespace px
