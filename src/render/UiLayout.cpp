/*
 * Turns a placement into a rectangle by finding the anchor span, sizing it and hanging the result
 * on the pivot.
 */
#include "render/UiLayout.h"

namespace render {

Rect resolveRect(const Rect& parent, const RectPlacement& s) {
    float ax0 = parent.x + parent.width * s.anchorMin.x, ay0 = parent.y + parent.height * s.anchorMin.y;
    float ax1 = parent.x + parent.width * s.anchorMax.x, ay1 = parent.y + parent.height * s.anchorMax.y;
    float width = (ax1 - ax0) + s.sizeDelta.x, height = (ay1 - ay0) + s.sizeDelta.y;
    float pivotX = ax0 + (ax1 - ax0) * s.pivot.x + s.anchoredPosition.x;
    float pivotY = ay0 + (ay1 - ay0) * s.pivot.y + s.anchoredPosition.y;
    // Scaling after the pivot point is fixed keeps that point still: width 100, pivot 0.5 and
    // scale 2 add 50 on each side.
    width *= s.scale.x;
    height *= s.scale.y;
    return {pivotX - width * s.pivot.x, pivotY - height * s.pivot.y, width, height};
}

}  // namespace render
