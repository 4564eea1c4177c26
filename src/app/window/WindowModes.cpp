#include "app/window/WindowModes.h"

#include "app/Session.h"
#include "platform/audio/Audio.h"
#include "platform/content/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "render/FrameTimer.h"
#include "render/Image.h"
#include "render/PointerFeed.h"
#include "render/RenderError.h"
#include "render/Renderer.h"
#include "render/SceneDrawList.h"
#include "render/Window.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr long long kDefaultScreenshotFrames = 60;
constexpr double kMostFixedFramesAtOnce = 4;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

render::RendererOptions rendererOptions() {
    render::RendererOptions r;
    r.assetsFolder = px::resources().root();
    return r;
}

// Runs fn, turning the renderer's start-up errors into a message and an exit status.
template <class Fn>
int reportingErrors(Fn&& fn) {
    try {
        return fn();
    } catch (const render::NoDisplayError& e) {
        std::cerr << "phalanx: " << e.what() << "\n";
        return 3;
    } catch (const render::RenderError& e) {
        std::cerr << "phalanx: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int runInWindow(const Options& options) {
    return options.screenshot.empty() ? runWindowed(options) : runScreenshot(options);
}

int runWindowed(const Options& options) {
    return reportingErrors([&] {
        render::WindowOptions wo;
        wo.width = options.width > 0 ? options.width : kDefaultWidth;
        wo.height = options.height > 0 ? options.height : kDefaultHeight;
        wo.fullscreen = options.fullscreen;
        render::Window window(wo);
        Session session;
        render::Renderer renderer(rendererOptions());
        if (!session.start(options)) return 2;
        px::log().info("window {}x{}, {}", wo.width, wo.height, window.glDescription());
        // Only the window plays sound; the headless runner and screenshots stay silent.
        px::audio().openDevice();

        // A recorded run steps whole frames of the fixed frame time, as many as the clock has caught
        // up with, so that --headless replays the recording frame for frame.
        const bool fixedFrames = !options.record.empty();
        const auto done = [&] { return (options.frames >= 0 && session.frame() >= options.frames) || session.goalReached(); };
        double owed = 0;

        render::SceneDrawList walker;
        render::FrameTimer timer;
        bool overlay = false, running = true;
        const int refresh = window.refreshRate();
        auto last = Clock::now();
        while (running) {
            render::PixelSize size = window.drawableSize();
            px::input().screenSize = {static_cast<float>(size.width), static_cast<float>(size.height)};
            render::FeedResult fed = render::feedPointerEvents(window.poll(), px::input());
            if (fed.quit) running = false;
            if (fed.toggleOverlay) overlay = !overlay;
            if (!running) break;

            auto now = Clock::now();
            double frameSeconds = std::chrono::duration<double>(now - last).count();
            last = now;
            auto simStart = Clock::now();
            if (fixedFrames) {
                // A long stall is not made up for all at once: the game slows down instead.
                owed = std::min(owed + frameSeconds, kMostFixedFramesAtOnce * options.frameTime);
                for (; owed >= options.frameTime && !done(); owed -= options.frameTime) session.step(options.frameTime);
            } else {
                session.step(static_cast<float>(frameSeconds));
            }
            double simMs = millisecondsSince(simStart);

            // Drawn at the size the frame's input and UI layout used, so the HUD is where touches hit it.
            auto drawStart = Clock::now();
            render::DrawList& list = walker.build();
            if (overlay) list.overlay = timer.overlay(size.width, size.height, renderer.stats().drawCalls);
            renderer.draw(list, size);
            double drawMs = millisecondsSince(drawStart);
            window.swap();
            timer.add(frameSeconds, simMs, drawMs);
            // Without vsync (some drivers, Xvfb) the loop would spin; hold it to the display's rate.
            if (!window.vsyncActive()) std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / refresh));

            if (done()) running = false;
        }
        const int status = session.finish();
        px::audio().closeDevice();
        return status;
    });
}

int runScreenshot(const Options& options) {
    return reportingErrors([&] {
        Options o = options;
        if (o.width <= 0 || o.height <= 0) {
            o.width = kDefaultWidth;
            o.height = kDefaultHeight;
        }
        render::WindowOptions wo;
        wo.hidden = true;
        wo.vsync = false;
        wo.resizable = false;
        wo.allowOffscreenDriver = true;
        wo.width = o.width;
        wo.height = o.height;
        render::Window window(wo);
        Session session;
        render::Renderer renderer(rendererOptions());
        if (!session.start(o)) return 2;
        long long frames = o.frames >= 0    ? o.frames
                           : o.seconds >= 0 ? static_cast<long long>(std::ceil(o.seconds / o.frameTime))
                                            : kDefaultScreenshotFrames;
        render::PixelSize size{o.width, o.height};
        render::SceneDrawList walker;
        // Every frame is drawn, as in the window, though only the last is read back.
        for (long long i = 0; i + 1 < frames; ++i) {
            session.step(o.frameTime);
            renderer.drawOffscreen(walker.build(), size);
        }
        if (frames > 0) session.step(o.frameTime);
        render::Image image = renderer.drawToImage(walker.build(), size);
        render::writePng(o.screenshot, image);
        std::cout << "phalanx: wrote " << o.screenshot << " (" << size.width << "x" << size.height << ", " << frames
                  << " frames)\n";
        return session.finish();
    });
}

}  // namespace app
