#pragma once
// The autoplay player: a program that plays the game as a person does. Once a frame, before the
// frame runs, it looks at the screen (Eyes), decides what to do (Planner) and moves its thumb
// (Thumb): pointer events into the same input queue that touches use. It reads the scene and never
// changes it.
//
//   autoplay::Player player;
//   for (;;) { player.act(px::input()); engine.frame(dt); }
#include "autoplay/Planner.h"
#include "autoplay/Route.h"
#include "autoplay/Thumb.h"
#include "autoplay/View.h"
#include "platform/core/Input.h"

namespace autoplay {

class Player {
public:
    // Frames a new level is left to settle (its start, the camera's first moves) before the player acts.
    static constexpr int kSettleFrames = 15;
    // A zone takes one payment for each stop in it, and a loose shield is taken as the hero walks
    // onto it: a goal still there after this many frames of standing steps off and comes again.
    static constexpr int kStopAgainFrames = 60;
    // The frames of a step off a shield that did not come up.
    static constexpr int kStepOffFrames = 15;

    // Looks, decides and pushes this frame's pointer events into input.
    void act(px::Input& input);

    // The goal of the last act(), for tests and the log.
    const Goal& goal() const { return goal_; }

private:
    // Runs towards the goal's point; true once the hero is within its reach (the thumb is up then).
    bool walk(const View& view, px::Input& input);
    // WalkTo: onto the point (a shield, a zone that acts when entered).
    void walkOnto(const View& view, px::Input& input);
    // StandIn: to the point, then standing there.
    void stand(const View& view, px::Input& input);

    Eyes eyes_;
    px::Handle scene_;
    int settle_ = 0;
    Planner planner_;
    Thumb thumb_;
    Route route_;
    Goal goal_;
    int standing_ = 0;  // frames the hero has stood at the goal's point
    int steppingOff_ = 0;
};

}  // namespace autoplay
