#pragma once
// Places the glyphs of a label inside its rectangle: lines broken at "\n" and wrapped at the
// rectangle's width between words, aligned left, centred or right, the block centred vertically.
#include "render/DrawList.h"
#include "render/FontAtlas.h"

#include <string_view>
#include <vector>

namespace render {

struct PlacedGlyph {
    const Glyph* glyph;
    float x, y;  // the pen on the baseline, canvas units
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;  // widest line
    float height = 0;  // all lines
    int lines = 0;
};

TextLayout layoutText(const FontAtlas& font, std::string_view utf8, float fontSize, const Rect& rect, TextAlign align);

}  // namespace render
