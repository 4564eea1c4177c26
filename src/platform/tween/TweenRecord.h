#pragma once
// One tween as the tween system stores it. Internal to src/platform/tween.
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenClock.h"

#include <cstdint>

namespace px {

class Behaviour;
class GameObject;

enum class RotateMode : std::uint8_t {
    Shortest,   // each axis turns by its difference wrapped into -180..180
    Beyond360,  // each axis turns by the full difference, so 720 spins twice
};

// For look-at tweens: the one Euler axis allowed to turn, or None for a free turn.
enum class Axis : std::uint8_t { None, X, Y, Z };

namespace detail {

// What a tween changes. The value channels (from/to) hold, per kind:
//   Position, LocalPosition, Jump, Scale     x, y, z
//   Rotation, LocalRotation, LookAt          Euler angles x, y, z in degrees
//   MaterialColor, SpriteColor, ImageColor,
//   TextColor                                r, g, b, a
//   Fill                                     the fill amount in channel 0
//   AnchoredPosition                         x, y
// The channel mask says which channels the tween writes; the others keep whatever they hold, so a
// height-only move leaves x and z to other code and a fade touches only the alpha.
enum class TweenKind : std::uint8_t {
    Position, LocalPosition, Jump,
    Rotation, LocalRotation, LookAt,
    Scale,
    MaterialColor, SpriteColor, ImageColor, TextColor,
    Fill,
    AnchoredPosition,
};

enum class TweenStatus : std::uint8_t {
    Free,     // in the pool's free list
    Waiting,  // made or restarted, start values not yet read (the delay may still run)
    Playing,  // start values read; changing its target
    Dead,     // completed, killed or target gone; its slot is freed during the next tween phase
};

inline constexpr std::uint8_t kChannelX = 1, kChannelY = 2, kChannelZ = 4, kChannelW = 8;
inline constexpr std::uint8_t kChannelsXYZ = 7, kChannelsAll = 15;

// What the per-step loop reads.
struct TweenRecord {
    Handle object;     // the target object: kill, restart and isTweening go by it; gone means dropped
    Handle component;  // the component written to (renderer, image, text, rectangle), or null
    double startTime = 0;        // game time at which it was made or last restarted
    TweenTiming timing;
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    float from[4] = {};
    float to[4] = {};            // for LookAt until it starts: the point to face
    float jumpPower = 0;         // Jump: the height of each hop
    int index = 0;               // Jump: the number of hops; MaterialColor: the material index
    std::uint32_t generation = 0;
    std::uint32_t restarts = 0;  // counts restart() calls, so a step notices one made by its own callback
    TweenKind kind = TweenKind::Position;
    Ease ease = kDefaultEase;
    std::uint8_t channels = 0;
    RotateMode rotateMode = RotateMode::Shortest;
    Axis axis = Axis::None;
    TweenStatus status = TweenStatus::Free;
    bool hasUpdate = false;
    bool hasComplete = false;
};

// What only the rare callback call needs.
struct TweenHooks {
    TweenCallback update;
    TweenCallback complete;
};

// Reads the target's current value into from[] and settles to[] (rotation modes, the look-at
// direction). False when the target cannot take the tween (a material index out of range), with the
// reason in `problem`.
bool startTween(TweenRecord& r, GameObject& object, Behaviour* component, const char*& problem);

// Writes the value for a clock sample into the target.
void applyTween(const TweenRecord& r, const TweenSample& sample, GameObject& object, Behaviour* component);

}  // namespace detail
}  // namespace px
