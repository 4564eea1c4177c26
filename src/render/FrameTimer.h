#pragma once
// Frame times for the F3 overlay: the mean and the worst of the last second's frames.
#include "render/DrawList.h"

#include <deque>
#include <string>
#include <vector>

namespace render {

class FrameTimer {
public:
    // Records one frame's wall-clock seconds and the milliseconds spent simulating and drawing it.
    void add(double frameSeconds, double simulateMs, double drawMs);
    double meanMs() const;
    double worstMs() const;
    // The overlay's panel and lines for a screen of the given pixel size, in its bottom-left corner.
    std::vector<UiItem> overlay(int screenWidth, int screenHeight, int drawCalls) const;

private:
    struct Sample {
        double frameMs, simulateMs, drawMs;
    };
    std::deque<Sample> samples_;
};

}  // namespace render
