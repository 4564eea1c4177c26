// The player's eyes keep what they found in the scene from frame to frame and look again only when its
// objects change: on the real level, played by the autoplay player through its pile, sites, battle,
// dropped shields, forge crates and capture, a kept look gives every frame the same view as a fresh one.
#include "AutoplayField.h"

#include "autoplay/Player.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "support/Engine.h"

namespace {

using AutoplayEyes = test::AutoplayField;

TEST_F(AutoplayEyes, AKeptLookSeesWhatAFreshLookSeesEveryFrame) {
    // Level 1 from the start to its win; level 9 (a forge and its crates) through its first minute.
    for (auto [level, frames] : {std::pair{1, 4300}, std::pair{9, 3600}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        startLevel(level);
        autoplay::Player player;
        autoplay::Eyes kept;
        int differing = 0, playing = 0;
        for (int frame = 0; frame < frames && differing < 3; ++frame) {
            const autoplay::View& seen = kept.look(px::scene());
            autoplay::Eyes fresh;
            if (!(seen == fresh.look(px::scene()))) {
                ADD_FAILURE() << "frame " << frame << ": the kept look differs from a fresh one";
                ++differing;
            }
            playing += seen.playing ? 1 : 0;
            player.act(px::input());
            test::step(1);
        }
        EXPECT_GT(playing, frames / 2);
    }
}

}  // namespace
