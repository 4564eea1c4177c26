// The window's input path: SDL mouse, touch and key events become pointer events in screen pixels with
// the origin at the bottom-left, and reach the engine's input queue (RecordReplayTest follows them into
// the recording and back).
#include "platform/core/Input.h"
#include "render/PointerFeed.h"
#include "render/RenderError.h"
#include "render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = render::WindowEvent::Kind;

// Each test pushes raw SDL events into SDL's queue with the static helpers and reads them back
// through the window's poll(), so the translation is checked without a real mouse or touch screen.
// The expected coordinates are all worked out from the 540 by 960 size asked for in SetUp.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            render::WindowOptions o;
            o.hidden = true;
            o.width = 540;
            o.height = 960;
            window = std::make_unique<render::Window>(o);
        } catch (const render::NoDisplayError& e) {
            GTEST_SKIP() << "no display to open a window on (run under xvfb-run): " << e.what();
        }
        // A hidden window on Xvfb has the size asked for; the expectations below assume no HiDPI scaling.
        render::PixelSize size = window->drawableSize();
        // On a scaled display a drawable pixel is no longer one unit of the mouse position, so the
        // fixed numbers in the tests would not hold.
        if (size.width != 540 || size.height != 960) GTEST_SKIP() << "the display scales windows";
        // The tests compare the exact number of events, so anything already queued has to be
        // drained first.
        window->poll();  // whatever the display sent on opening
    }

    // Takes SDL's window coordinates, with y running down from the top. SDL_PushEvent copies the
    // event into the queue, so the local may go out of scope at once.
    static void mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        SDL_PushEvent(&e);
    }
    static void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        SDL_PushEvent(&e);
    }
    // Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, y still running
    // down, as SDL reports touches.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }

    // Stays null when no display could be opened; SetUp then skips, and the test body does not
    // run.
    std::unique_ptr<render::Window> window;
};

TEST_F(WindowInput, TheLeftMouseButtonIsAPointerWithYUp) {
    mouseMotion(10, 10);                         // hovering: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);  // other buttons: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    mouseMotion(150, 250);
    mouseMotion(151, 250, SDL_TOUCH_MOUSEID);    // a touch's synthetic mouse twin: counted once, as the touch
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 260);
    mouseMotion(170, 270);                       // released: nothing
    auto events = window->poll();
    struct Expect {
        Kind kind;
        float x, y;
    };
    // Of the seven events pushed, three come through. Each y is 960 minus SDL's: 200 gives 760,
    // 250 gives 710 and 260 gives 700.
    const Expect expected[] = {{Kind::PointerDown, 100, 760}, {Kind::PointerDrag, 150, 710}, {Kind::PointerUp, 160, 700}};
    // Fatal on a mismatch, because the loop below indexes expected by the number of events
    // received.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_FLOAT_EQ(events[i].position.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(events[i].position.y, expected[i].y) << i;
        EXPECT_EQ(events[i].pointerId, 0);
    }
}

TEST_F(WindowInput, TouchesGetAPointerEachAndFreeItWhenLifted) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f);
    finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f);
    finger(SDL_FINGERUP, 77, 0.6f, 0.25f);
    finger(SDL_FINGERMOTION, 99, 0.3f, 0.3f);  // a finger never seen going down: ignored
    finger(SDL_FINGERDOWN, 80, 0.2f, 0.5f);    // takes the freed first pointer
    auto events = window->poll();
    struct Expect {
        Kind kind;
        float x, y;
        int pointer;
    };
    // Fractions are scaled by the window and y is flipped: finger 77 at (0.5, 0.25) lands at 0.5 *
    // 540 = 270 and (1 - 0.25) * 960 = 720. Finger 78 gets pointer 1 while 77 holds 0; finger 80
    // gets 0 again although 78 is still down.
    const Expect expected[] = {{Kind::PointerDown, 270, 720, 0}, {Kind::PointerDown, 54, 96, 1}, {Kind::PointerDrag, 324, 720, 0},
                               {Kind::PointerUp, 324, 720, 0},   {Kind::PointerDown, 108, 480, 0}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        // Fractions such as 0.1f and 0.9f are not exact in binary, hence a tolerance where the
        // mouse test compares whole pixels.
        EXPECT_NEAR(events[i].position.x, expected[i].x, 0.01f) << i;
        EXPECT_NEAR(events[i].position.y, expected[i].y, 0.01f) << i;
        EXPECT_EQ(events[i].pointerId, expected[i].pointer) << i;
    }
}

// Mixes keys with pointer events in one poll: the keys must come back as flags in the result, and
// the input queue must hold just the press and the drag, in the order they were made.
TEST_F(WindowInput, EventsReachTheInputQueue) {
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    key(SDLK_F3);
    mouseMotion(110, 210);
    key(SDLK_ESCAPE);
    px::Input input;
    render::FeedResult r = render::feedPointerEvents(window->poll(), input);
    EXPECT_TRUE(r.quit);
    EXPECT_TRUE(r.toggleOverlay);
    auto queued = input.take();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].type, px::PointerEvent::Type::Down);
    EXPECT_EQ(queued[1].type, px::PointerEvent::Type::Drag);
    EXPECT_EQ(queued[0].position, (px::Vec2{100, 760}));
    EXPECT_EQ(queued[1].position, (px::Vec2{110, 750}));
}

}  // namespace
