#include "autoplay/Player.h"

#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <cstring>

namespace autoplay {

void Player::act(px::Input& input) {
    const View& view = eyes_.look(px::scene());
    if (!view.playing) return;
    if (view.scene != scene_) {
        // A level has been loaded: nothing of the last one is on the screen any more.
        scene_ = view.scene;
        settle_ = kSettleFrames;
        thumb_.forget();
        route_.forget();
        planner_.forget();
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }

    const Goal before = goal_;
    goal_ = planner_.next(view);
    // Each change of mind, with the moment and what the hero carries, so a run's log tells where its time went.
    if (std::strcmp(before.why, goal_.why) != 0)
        px::log().info("Autoplay: {} at {:.1f} s (shields {} + {}, army {}, enemies {})", goal_.why, px::time().time, view.ownShields,
                       view.enemyShields, view.allies.size(), view.enemies.size());
    if (std::strcmp(before.why, goal_.why) != 0 || !(before.point == goal_.point)) standing_ = 0;
    switch (goal_.kind) {
    case Goal::Kind::Rest:
        thumb_.lift(input);
        route_.rest();
        break;
    case Goal::Kind::WalkTo:
        walkOnto(view, input);
        break;
    case Goal::Kind::StandIn:
        stand(view, input);
        break;
    case Goal::Kind::Tap:
        if (const ShownButton* button = view.button(goal_.label)) thumb_.tap(*button, input);
        route_.rest();
        break;
    }
}

bool Player::walk(const View& view, px::Input& input) {
    const px::Vec2 offset{goal_.point.x - view.hero.x, goal_.point.z - view.hero.z};
    if (view.heroDown || offset.length() <= goal_.reach) {
        thumb_.lift(input);
        route_.rest();
        return !view.heroDown;
    }
    thumb_.steer(view, route_.direction(view.hero, goal_.point), input);
    return false;
}

void Player::walkOnto(const View& view, px::Input& input) {
    if (steppingOff_ > 0) {
        --steppingOff_;
        thumb_.steer(view, {0, -1}, input);
        return;
    }
    if (!walk(view, input)) {
        standing_ = 0;
        return;
    }
    if (++standing_ < kStopAgainFrames) return;
    // Standing on it and it is still there: it was laid down under him. Off, and onto it again.
    standing_ = 0;
    steppingOff_ = kStepOffFrames;
}

void Player::stand(const View& view, px::Input& input) {
    if (!walk(view, input)) {
        standing_ = 0;
        return;
    }
    if (++standing_ < kStopAgainFrames) return;
    // Still wanted: a step (one frame of steering, which ends the stop) and a new stop.
    standing_ = 0;
    thumb_.steer(view, {0, 1}, input);
}

}  // namespace autoplay
