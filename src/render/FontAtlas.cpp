/*
 * Bakes a font into one distance-field texture with metric tables, and turns UTF-8 text into the
 * code points those tables are keyed by. The static load() does the whole job in one pass: read
 * the file, render the glyphs, pack and copy their bitmaps, then record kerning. Afterwards
 * glyph() and kerning() are plain map lookups that change nothing. Sizes are divided by the font's
 * units or by the bake size, so the stored metrics do not depend on the resolution chosen for
 * baking.
 */
#include "render/FontAtlas.h"

#include "render/RenderError.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// Third-party single-file libraries: their own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace render {

namespace {

// The code points baked: printable ASCII, Latin-1 and a few marks game labels use.
std::vector<char32_t> bakedCodepoints() {
    std::vector<char32_t> cps;
    for (char32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (char32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2026', U'\u00D7',
                       U'\u2190', U'\u2191', U'\u2192', U'\u2193', U'\u2605', U'\uFFFD'})
        cps.push_back(c);
    return cps;
}

// The first code point fills the high 32 bits, so order matters: ('A', 'V') gives 0x4100000056 and
// ('V', 'A') gives 0x5600000041.
std::uint64_t pairKey(char32_t a, char32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

}  // namespace

FontAtlas FontAtlas::load(const std::string& file, int bakeSize) {
    FontAtlas font;
    font.file_ = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RenderError("font file '" + file + "' is missing (install fonts-dejavu-core)");
    font.ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer into ttf_ rather than a copy, so the bytes must stay in place
    // while info is used.
    stbtt_fontinfo info;
    // An empty file takes the -1 path, because the offset lookup would read header bytes that are
    // not there.
    int offset = font.ttf_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font.ttf_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font.ttf_.data(), offset))
        throw RenderError("font file '" + file + "' is not a TrueType font");

    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(bakeSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // This is one em divided by its font units: with 2048 units and a bake size of 48, scale is
    // 0.0234 and emPerUnit is 1/2048.
    float emPerUnit = scale / bakeSize;
    font.ascent_ = ascent * emPerUnit;
    font.descent_ = descent * emPerUnit;
    // The descent is negative, so subtracting it adds the depth below the baseline.
    font.lineHeight_ = (ascent - descent + lineGap) * emPerUnit;

    // Distance fields reach `padding` pixels beyond each outline; the edge sits at 128.
    const int padding = std::max(4, bakeSize / 6);
    const unsigned char onEdge = 128;
    // The field drops from 128 on the outline to 0 at `padding` pixels outside. A bake size of 48
    // gives padding 8, a step of 16 per pixel and a fieldRange_ of 8/48, about 0.167 em.
    const float distScale = 128.0f / padding;
    font.fieldRange_ = static_cast<float>(padding) / bakeSize;

    struct Baked {
        char32_t cp;
        int w, h, xoff, yoff;
        unsigned char* bitmap;
    };
    std::vector<Baked> baked;
    const std::vector<char32_t> codepoints = bakedCodepoints();
    for (char32_t cp : codepoints) {
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 means the font lacks the character. '?' is kept even then, because glyph() falls
        // back to its entry.
        if (index == 0 && cp != U'?') continue;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        Glyph g;
        g.advance = advance * emPerUnit;
        Baked b{cp, 0, 0, 0, 0, nullptr};
        b.bitmap = stbtt_GetGlyphSDF(&info, scale, index, padding, onEdge, distScale, &b.w, &b.h, &b.xoff, &b.yoff);
        // A glyph without an outline, such as the space, has no bitmap. It still gets an entry
        // below for its advance and stays invisible.
        if (b.bitmap) baked.push_back(b);
        font.glyphs_[cp] = g;
    }

    // Shelf packing, tallest first, into a power-of-two-wide atlas.
    std::sort(baked.begin(), baked.end(), [](const Baked& a, const Baked& b) { return a.h > b.h; });
    font.width_ = 1024;
    // Starting at 1 and stepping one texel past each box leaves a blank gap, so filtered sampling
    // does not pick up a neighbour.
    int x = 1, y = 1, shelf = 0;
    struct Placed {
        int x, y;
    };
    std::vector<Placed> places;
    for (const Baked& b : baked) {
        // A box that would cross the right edge opens a new shelf below the tallest box of the
        // current one.
        if (x + b.w + 1 > font.width_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        places.push_back({x, y});
        x += b.w + 1;
        shelf = std::max(shelf, b.h);
    }
    // Doubles until the last shelf and its gap fit: y = 151 with a shelf of 60 needs 212 rows and
    // gets 256.
    font.height_ = 1;
    while (font.height_ < y + shelf + 1) font.height_ *= 2;
    font.pixels_.assign(static_cast<size_t>(font.width_) * font.height_, 0);
    for (size_t i = 0; i < baked.size(); ++i) {
        // places was filled in the sorted order of baked, so the same index joins a bitmap to its
        // position.
        const Baked& b = baked[i];
        for (int row = 0; row < b.h; ++row)
            std::copy_n(b.bitmap + row * b.w, b.w,
                        font.pixels_.begin() + static_cast<std::ptrdiff_t>((places[i].y + row) * font.width_ + places[i].x));
        Glyph& g = font.glyphs_[b.cp];
        g.visible = true;
        g.left = static_cast<float>(b.xoff) / bakeSize;
        g.right = static_cast<float>(b.xoff + b.w) / bakeSize;
        // stb_truetype measures yoff downwards from the baseline, hence the sign change. With yoff
        // -40, height 50 and bake size 48, top is 40/48 and bottom is -10/48.
        g.top = static_cast<float>(-b.yoff) / bakeSize;
        g.bottom = static_cast<float>(-b.yoff - b.h) / bakeSize;
        g.u0 = static_cast<float>(places[i].x) / font.width_;
        g.v0 = static_cast<float>(places[i].y) / font.height_;
        g.u1 = static_cast<float>(places[i].x + b.w) / font.width_;
        g.v1 = static_cast<float>(places[i].y + b.h) / font.height_;
        // The bitmap belongs to the caller of stbtt_GetGlyphSDF and is released once its rows are
        // copied.
        stbtt_FreeSDF(b.bitmap, nullptr);
    }

    // Kerning for the pairs of printable ASCII, which is what labels are made of.
    for (char32_t a = 32; a < 127; ++a)
        for (char32_t b = 32; b < 127; ++b) {
            int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            // Pairs without kerning are left out, and kerning() reads their absence as 0.
            if (k != 0) font.kerning_[pairKey(a, b)] = k * emPerUnit;
        }
    return font;
}

// Needs an atlas made by load(), which guarantees the '?' entry; without that entry at() throws.
const Glyph& FontAtlas::glyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.at(U'?');
}

float FontAtlas::kerning(char32_t a, char32_t b) const {
    auto it = kerning_.find(pairKey(a, b));
    return it == kerning_.end() ? 0.0f : it->second;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of continuation bytes: 0xxxxxxx none, 110 one,
        // 1110 two, 11110 three. Anything else, including a stray continuation byte, is -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text. Only one byte is skipped, so E2
        // 82 at the end yields two U+FFFD.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. E2 82 AC starts as 2, becomes 0x82,
        // then 0x20AC.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Stepping just past the lead byte lets the byte that broke the sequence be decoded as
            // a start of its own.
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace render
