// The autoplay player's thumb on the real level: it steers the hero to a point of the field through
// pointer events on the joystick (down, drags, up), on screens of different sizes and shapes, and he
// stands where it lifts.
#include "AutoplayField.h"

#include "autoplay/Route.h"
#include "autoplay/Thumb.h"
#include "platform/core/Input.h"
#include "support/Engine.h"

#include <cmath>

namespace {

using AutoplayThumb = test::AutoplayField;

float flatDistance(px::Vec3 a, px::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(AutoplayThumb, SteersTheHeroToAPointAndLeavesHimStandingThere) {
    struct Case {
        px::Vec2 screen;
        px::Vec3 to;
    };
    // The hero starts at (0, -24); the points lie every way round him, clear of the pile ahead.
    const Case cases[] = {
        {{1080, 1920}, {9, 0, -27}},
        {{1080, 1920}, {-9, 0, -30}},
        {{540, 960}, {4, 0, -32}},
        {{540, 960}, {-7, 0, -17}},
        {{1280, 720}, {10, 0, -19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " to (" << c.to.x << ", " << c.to.z << ")");
        test::resetEngine();
        startLevel(1, c.screen);
        test::step(2);
        const px::Vec3 from = heroAt();
        autoplay::Thumb thumb;
        autoplay::Route route;
        bool ringShown = false;
        const float seconds = until([&] { return flatDistance(heroAt(), c.to) < 0.3f; },
                                    [&] {
                                        const autoplay::View v = view();
                                        ringShown = ringShown || v.joystick.ringShown;
                                        thumb.steer(v, route.direction(v.hero, c.to), px::input());
                                    },
                                    10);
        ASSERT_GE(seconds, 0) << "the hero stopped at (" << heroAt().x << ", " << heroAt().z << ")";
        EXPECT_TRUE(ringShown) << "the thumb steers through the joystick's ring";
        // Running at 6 units a second, near enough straight there.
        EXPECT_LT(seconds, flatDistance(from, c.to) / 6.0f + 0.5f);

        thumb.lift(px::input());
        test::step(2);
        const px::Vec3 stood = heroAt();
        test::step(30);
        EXPECT_LT(flatDistance(heroAt(), stood), 0.01f) << "he stands once the thumb is up";
        EXPECT_LT(flatDistance(heroAt(), c.to), 0.45f);
        EXPECT_FALSE(view().joystick.ringShown);
    }
}

}  // namespace
