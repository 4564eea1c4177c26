#pragma once
// A font baked into a signed-distance atlas with stb_truetype, so one texture draws crisp text at
// any size (HUD labels, world-space prices, the overlay). Metrics are in ems: multiply by the font size.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace render {

struct Glyph {
    float advance = 0;  // ems
    // The glyph's box relative to the pen on the baseline, ems, y up.
    float left = 0, bottom = 0, right = 0, top = 0;
    // Its place in the atlas, 0..1, v down from the top row.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;  // false for blanks such as the space
};

class FontAtlas {
public:
    // Loads the TrueType file and bakes its Latin glyphs; throws RenderError naming the file when it is
    // missing or is not a font.
    static FontAtlas load(const std::string& file, int bakeSize = 48);

    // The glyph of a code point, or of '?' when the font has none.
    const Glyph& glyph(char32_t codepoint) const;
    // Kerning between two code points, ems.
    float kerning(char32_t a, char32_t b) const;

    float ascent() const { return ascent_; }  // ems above the baseline
    float descent() const { return descent_; }  // ems below (negative)
    float lineHeight() const { return lineHeight_; }
    // The distance field's reach in ems: how far outside a glyph an outline can go.
    float fieldRange() const { return fieldRange_; }

    int atlasWidth() const { return width_; }
    int atlasHeight() const { return height_; }
    const std::vector<std::uint8_t>& atlas() const { return pixels_; }  // one byte per texel, rows top-down
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<unsigned char> ttf_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<std::uint64_t, float> kerning_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.2f, fieldRange_ = 0.1f;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace render
