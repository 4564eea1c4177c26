/*
 * Breaks text into lines and gives each visible glyph a pen position. layoutText() decodes the
 * text, cuts it at newlines and hands each paragraph to wrap(), which relies on measure() to find
 * where a line must end. Widths stay in ems until the placing loop multiplies them by the font
 * size.
 */
#include "render/TextLayout.h"

#include <algorithm>

namespace render {

namespace {

// The width is in ems, without the font size applied.
struct Line {
    std::u32string text;
    float width = 0;
};

// Measures the half-open range [from, to); kerning counts only between two characters inside it,
// so an empty range gives 0.
float measure(const FontAtlas& font, const std::u32string& s, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) {
        w += font.glyph(s[i]).advance;
        if (i + 1 < to) w += font.kerning(s[i], s[i + 1]);
    }
    return w;
}

// Splits one paragraph into lines no wider than maxWidth ems, breaking at spaces; a single word
// wider than the line stays whole.
void wrap(const FontAtlas& font, const std::u32string& para, float maxWidth, std::vector<Line>& out) {
    size_t start = 0;
    while (true) {
        size_t end = para.size();
        // A maxWidth of zero or less turns wrapping off.
        if (maxWidth > 0 && measure(font, para, start, end) > maxWidth) {
            size_t best = std::u32string::npos;
            for (size_t i = start; i < para.size(); ++i)
                if (para[i] == U' ') {
                    // Keeps the last space whose preceding text fits. With advances of 0.5, no
                    // kerning and a limit of 2.6, "aa bb cc" breaks after "aa bb" (2.5).
                    if (measure(font, para, start, i) <= maxWidth) best = i;
                    else break;
                }
            // A first word wider than the line stays whole on a line of its own.
            if (best == std::u32string::npos) best = para.find(U' ', start);
            if (best != std::u32string::npos && best > start) end = best;
        }
        // An empty paragraph still yields one empty line, so blank lines keep their height.
        Line line{para.substr(start, end - start), measure(font, para, start, end)};
        out.push_back(std::move(line));
        if (end >= para.size()) return;
        start = end + 1;  // drop the space the line broke at
    }
}

}  // namespace

TextLayout layoutText(const FontAtlas& font, std::string_view utf8, float fontSize, const Rect& rect, TextAlign align) {
    TextLayout layout;
    // This also keeps the division by fontSize below away from zero.
    if (fontSize <= 0) return layout;
    std::u32string all = decodeUtf8(utf8);
    std::vector<Line> lines;
    size_t start = 0;
    while (true) {
        size_t nl = all.find(U'\n', start);
        // The limit is converted to ems: a 200-unit rectangle at size 40 allows 5.
        wrap(font, all.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start), rect.width / fontSize,
             lines);
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }

    float lineHeight = font.lineHeight() * fontSize;
    float glyphHeight = (font.ascent() - font.descent()) * fontSize;
    layout.lines = static_cast<int>(lines.size());
    // wrap() adds at least one line per call, so size() - 1 cannot underflow. Three lines with
    // glyph height 40 and line height 48 make 40 + 96 = 136.
    layout.height = glyphHeight + lineHeight * static_cast<float>(lines.size() - 1);
    float top = rect.y + rect.height / 2 + layout.height / 2;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float width = line.width * fontSize;
        layout.width = std::max(layout.width, width);
        // A line wider than the rectangle makes the centring term negative and overhangs both
        // sides equally.
        float x = align == TextAlign::Left     ? rect.x
                  : align == TextAlign::Right ? rect.x + rect.width - width
                                              : rect.x + (rect.width - width) / 2;
        float baseline = top - font.ascent() * fontSize - lineHeight * static_cast<float>(li);
        for (size_t i = 0; i < line.text.size(); ++i) {
            const Glyph& g = font.glyph(line.text[i]);
            // The layout points at the font's glyphs, so the font must outlive it. Invisible
            // glyphs are not stored but still move the pen.
            if (g.visible) layout.glyphs.push_back({&g, x, baseline});
            x += g.advance * fontSize;
            if (i + 1 < line.text.size()) x += font.kerning(line.text[i], line.text[i + 1]) * fontSize;
        }
    }
    return layout;
}

}  // namespace render
