#include "autoplay/Player.h"

#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <cstring>

namespace autoplay {

void Player::act(px::Input& input) {
    const View view = look(px::scene());
    if (!view.playing) return;
    if (view.scene != scene_) {
        // A level has been loaded: nothing of the last one is on the screen any more.
        scene_ = view.scene;
        settle_ = kSettleFrames;
        thumb_.forget();
        route_.forget();
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }

    const char* before = goal_.why;
    goal_ = planner_.next(view);
    if (std::strcmp(before, goal_.why) != 0) px::log().info("Autoplay: {}", goal_.why);
    switch (goal_.kind) {
    case Goal::Kind::Rest:
        thumb_.lift(input);
        route_.rest();
        break;
    case Goal::Kind::WalkTo:
        walk(view, input);
        break;
    case Goal::Kind::Tap:
        if (const ShownButton* button = view.button(goal_.label)) thumb_.tap(*button, input);
        route_.rest();
        break;
    }
}

void Player::walk(const View& view, px::Input& input) {
    const px::Vec2 offset{goal_.point.x - view.hero.x, goal_.point.z - view.hero.z};
    if (view.heroDown || offset.length() <= goal_.reach) {
        thumb_.lift(input);
        route_.rest();
        return;
    }
    thumb_.steer(view, route_.direction(view.hero, goal_.point), input);
}

}  // namespace autoplay
