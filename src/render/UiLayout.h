#pragma once
// Where a RectTransform sits inside its parent's rectangle: the anchors pick a span of the parent,
// sizeDelta is the size beyond that span, anchoredPosition moves the pivot away from the anchor point.
// Rectangles are in canvas units, x and y of the bottom-left corner, y up.
#include "render/DrawList.h"

namespace render {

struct RectPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};  // the object's local scale, applied about the pivot
};

Rect resolveRect(const Rect& parent, const RectPlacement& placement);

}  // namespace render
