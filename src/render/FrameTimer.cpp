/*
 * Keeps a sliding window of frame timings and formats it as a text panel. The frame loop feeds
 * add(), which discards the oldest samples, and overlay() averages whatever the window holds at
 * that moment.
 */
#include "render/FrameTimer.h"

#include <algorithm>
#include <cstdio>

namespace render {

void FrameTimer::add(double frameSeconds, double simulateMs, double drawMs) {
    // Frame time arrives in seconds and is stored in milliseconds like the other two. The 60
    // samples kept span one second at 60 fps and longer at lower rates.
    samples_.push_back({frameSeconds * 1000.0, simulateMs, drawMs});
    while (samples_.size() > 60) samples_.pop_front();
}

double FrameTimer::meanMs() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (const Sample& s : samples_) sum += s.frameMs;
    return sum / static_cast<double>(samples_.size());
}

double FrameTimer::worstMs() const {
    double worst = 0;
    for (const Sample& s : samples_) worst = std::max(worst, s.frameMs);
    return worst;
}

std::vector<UiItem> FrameTimer::overlay(int screenWidth, int screenHeight, int drawCalls) const {
    double sim = 0, draw = 0;
    for (const Sample& s : samples_) {
        sim += s.simulateMs;
        draw += s.drawMs;
    }
    // With no samples the divisor is 1, so the averages print as 0 instead of dividing by zero.
    double n = samples_.empty() ? 1.0 : static_cast<double>(samples_.size());
    double mean = meanMs();
    // Short lines, so that none wraps in the panel on a narrow window.
    constexpr int kLines = 5;
    char lines[256];
    std::snprintf(lines, sizeof lines, "%.1f ms  %.0f fps\nworst %.1f ms\ngame %.2f ms\ndraw %.2f ms\n%d draw calls", mean,
                  mean > 0 ? 1000.0 / mean : 0.0, worstMs(), sim / n, draw / n, drawCalls);

    // Text scales with the screen but never drops below 12: a height of 1080 gives 22.5, and
    // heights under 576 give 12.
    float size = std::max(12.0f, static_cast<float>(screenHeight) / 48.0f);
    float width = std::min(static_cast<float>(screenWidth) - 8, size * 9);
    // Five lines at 1.2 times the size plus a margin: size 22.5 gives 135 + 13.5 = 148.5.
    float height = size * 1.2f * kLines + size * 0.6f;
    // The bottom-left corner, which the HUD leaves free on every screen (its counters are at the top).
    UiItem panel;
    panel.rect = {4, 4, width, height};
    panel.color = {0, 0, 0, 0.6f};
    panel.sprite = "rounded";
    UiItem text;
    text.kind = UiItem::Kind::Text;
    text.rect = {4 + size * 0.5f, 4, width - size, height};
    text.text = lines;
    text.fontSize = size;
    text.align = TextAlign::Left;
    text.bold = false;
    text.color = {0.8f, 1, 0.8f, 1};
    return {panel, text};
}

}  // namespace render
