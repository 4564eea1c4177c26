#pragma once
// Sprites the renderer draws without any image file: shapes for HUD panels, the joystick, particles
// and blob shadows. Content names them in Image.sprite and SpriteRenderer.sprite.
//   "white"       a plain rectangle (also what an empty name means)
//   "circle"      a filled disc
//   "ring"        a circle outline (the joystick's ring)
//   "softCircle"  a disc fading out to its rim (particles, glows, blob shadows)
//   "rounded"     a rounded rectangle, drawn nine-sliced so its corners keep their size
#include "render/Image.h"

#include <optional>
#include <string_view>

namespace render {

struct SpriteImage {
    Image image;
    // Nine-slice border in pixels (left, bottom, right, top); zero draws the picture stretched.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

std::optional<SpriteImage> builtinSprite(std::string_view name);

}  // namespace render
