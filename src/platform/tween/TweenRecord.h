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
    Gliding,  // playing, and steppable without the full clock: one cycle of some length, no update
              // callback, its ease at the default shape (see settle())
    Dead,     // completed, killed or target gone; its slot is freed during the next tween phase
};

inline constexpr std::uint8_t kChannelX = 1, kChannelY = 2, kChannelZ = 4, kChannelW = 8;
inline constexpr std::uint8_t kChannelsXYZ = 7, kChannelsAll = 15;

// TweenRecord::flags
inline constexpr std::uint8_t kHasUpdate = 1;    // an update callback is set
inline constexpr std::uint8_t kHasComplete = 2;  // a completion callback is set
inline constexpr std::uint8_t kShaped = 4;       // the ease has its own overshoot or period (in TweenExtras)
inline constexpr std::uint8_t kOnComponent = 8;  // the target handle is a component, not the object

inline constexpr int kMaxLoops = 32767;

// What the per-step loop reads: one cache line per tween.
struct alignas(64) TweenRecord {
    // Where the tween writes, found when it is made: the object's transform for moves, turns and
    // scale, the mesh renderer for a material colour, else the field itself (a colour, the fill
    // amount, the anchored position). It lies inside the target, whose life the phase checks (through
    // TweenExtras::target) only after a handle has been released.
    void* field = nullptr;
    double begin = 0;          // game time at which the first cycle starts: made or restarted, plus the delay
    double rate = 0;           // cycles per second, 1 / duration; 0 for a zero-length tween
    float from[4] = {};        // Jump: from[3] is the height of each hop
    float to[4] = {};          // Jump: to[3] is the number of hops; LookAt until it starts: the point
    std::int16_t loops = 1;    // kEndlessLoops or 1..kMaxLoops
    TweenKind kind = TweenKind::Position;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    TweenStatus status = TweenStatus::Free;
    std::uint8_t channels = 0;
    std::uint8_t flags = 0;
};
static_assert(sizeof(TweenRecord) == 64);

// What the per-step loop needs only now and then: control by object, handles, ease shapes, callbacks.
struct TweenExtras {
    Handle target;                // where TweenRecord::field lies, for telling whether it is still alive
    Handle object;                // the target object: kill, restart and isTweening go by it
    Handle maker;                 // the component whose callback made it, named when its callbacks fail
    double startTime = 0;         // game time at which it was made or last restarted
    float delay = 0;
    std::uint32_t generation = 0;  // tells a Tween handle whether this slot still holds its tween
    std::uint32_t restarts = 0;    // counts restart() calls, so a step notices one made by its own callback
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    int materialIndex = 0;
    RotateMode rotateMode = RotateMode::Shortest;
    Axis axis = Axis::None;
    TweenCallback update;
    TweenCallback complete;

    // Back to the defaults, field by field: no temporary record, no move of an empty callback, and no
    // look at a callback that the record's flags say was never set (each lies on a line of its own).
    void reset(const TweenRecord& r) {
        if (r.flags & kHasUpdate) update.reset();
        if (r.flags & kHasComplete) complete.reset();
        target = object = maker = Handle{};
        startTime = 0;
        delay = 0;
        generation = 0;
        restarts = 0;
        overshoot = kDefaultOvershoot;
        period = kDefaultPeriod;
        materialIndex = 0;
        rotateMode = RotateMode::Shortest;
        axis = Axis::None;
    }
};

inline bool playing(const TweenRecord& r) { return r.status == TweenStatus::Playing || r.status == TweenStatus::Gliding; }
inline bool live(const TweenRecord& r) { return r.status == TweenStatus::Waiting || playing(r); }

// Marks a playing tween as Gliding when its options let the phase step it without the full clock,
// else as Playing; called when it starts and whenever its options change.
inline void settle(TweenRecord& r) {
    if (!playing(r)) return;
    const bool glides = r.loops == 1 && r.rate > 0 && !(r.flags & (kHasUpdate | kShaped));
    r.status = glides ? TweenStatus::Gliding : TweenStatus::Playing;
}

// Reads the target's current value into from[] and settles to[] (rotation modes, the look-at
// direction). False when the target cannot take the tween (a material index out of range), with the
// reason in `problem`.
bool startTween(TweenRecord& r, const TweenExtras& extras, const char*& problem);

}  // namespace detail
}  // namespace px
