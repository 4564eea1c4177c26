#pragma once
// What the autoplay player does next, decided afresh each frame from what it sees. Each decision a
// player makes has its own function; the planner asks them in order of priority and takes the first
// that wants something:
//
//   nextLevel   tap "NEXT LEVEL" once the win screen shows it
//   capture     walk into the capture area once it is shown
//   fireSiege   walk into a firing zone whose weapon shows it is loaded
//   collect     walk over the mixed pile, then over the nearest loose shield
//
// The decisions that spend shields (build the sites in order, pay the rank and the barracks' upgrades,
// feed the forges and the exchange) and the attack (stand in the attack area, tap "ATTACK!") take their
// places between fireSiege and collect as the game's economy and army come on.
#include "autoplay/View.h"

#include <optional>
#include <string>

namespace autoplay {

struct Goal {
    enum class Kind {
        Rest,    // nothing to do: the thumb stays off the joystick
        WalkTo,  // run until the hero is within `reach` of `point`
        Tap,     // tap the button with `label`
    };
    Kind kind = Kind::Rest;
    px::Vec3 point;
    float reach = 0.3f;
    std::string label;
    // The decision that set the goal, for the log and the tests.
    const char* why = "rest";
};

class Planner {
public:
    Goal next(const View& view) const;

    static std::optional<Goal> nextLevel(const View& view);
    static std::optional<Goal> capture(const View& view);
    static std::optional<Goal> fireSiege(const View& view);
    static std::optional<Goal> collect(const View& view);
};

}  // namespace autoplay
