#include "platform/tween/TweenClock.h"

#include <algorithm>
#include <cmath>

namespace px {
namespace {

bool reversed(const TweenTiming& timing, long long cycle) { return timing.loopType == LoopType::Yoyo && cycle % 2 == 1; }

TweenSample finished(const TweenTiming& timing) {
    long long last = timing.loops > 0 ? timing.loops - 1 : 0;
    return {TweenSample::State::Finished, last, reversed(timing, last) ? 0.0f : 1.0f};
}

}  // namespace

TweenSample sampleClock(const TweenTiming& timing, double elapsed) {
    double active = elapsed - static_cast<double>(std::max(timing.delay, 0.0f));
    if (active < -kTimeSnap) return {};
    active = std::max(active, 0.0);

    // Nothing to play: the first step after the delay lands on the end (after every finite loop).
    const double duration = timing.duration;
    if (!(duration > 0)) return finished(timing);

    double cycles = active / duration;
    double nearest = std::round(cycles);
    if (std::fabs(cycles - nearest) * duration < kTimeSnap) cycles = nearest;
    const bool endless = timing.loops == kEndlessLoops;
    const long long loops = std::max(timing.loops, 1);
    if (!endless && cycles >= static_cast<double>(loops)) return finished(timing);

    long long cycle = static_cast<long long>(std::floor(cycles));
    float t = std::clamp(static_cast<float>(cycles - static_cast<double>(cycle)), 0.0f, 1.0f);
    return {TweenSample::State::Running, cycle, reversed(timing, cycle) ? 1 - t : t};
}

float blendOf(const TweenTiming& timing, const TweenSample& sample, Ease ease, float overshoot, float period) {
    float eased = evaluate(ease, sample.time, overshoot, period);
    if (timing.loopType == LoopType::Incremental) return static_cast<float>(sample.cycle) + eased;
    return eased;
}

float jumpHeight(float t, float height, int jumps) {
    if (jumps < 1) jumps = 1;
    float hops = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(jumps);
    float within = hops - std::floor(hops);
    return height * 4 * within * (1 - within);
}

}  // namespace px
