/*
 * Wraps one SDL window and its OpenGL context, with SDL reached through the function table that
 * px::sdl() returns. The constructor does the work in a fixed order: pick a video driver, start
 * SDL's video subsystem, set the GL attributes, create the window, create the context, then load
 * the GL functions and check the version. After that, poll() turns SDL's queue into WindowEvents,
 * using the mouse and finger state kept in Impl to pair presses with releases. Failures are thrown
 * as exceptions, and whatever was already acquired is released by Impl's members.
 */
#include "render/Window.h"

#include "render/RenderError.h"

#include "platform/services/SdlLibrary.h"

#include <SDL.h>
#include "render/gl/Gl.h"

#include <array>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace render {

namespace {

// SDL's video subsystem, held for as long as a window lives.
class SdlVideo {
public:
    // SDL counts subsystem starts, so each successful start needs one quit. When this constructor
    // throws, the destructor does not run, so a failed start is not matched by a quit.
    SdlVideo() {
        if (px::sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw NoDisplayError(std::string("cannot open a display (is DISPLAY set, or Xvfb running?): ") + px::sdl().GetError());
    }
    ~SdlVideo() { px::sdl().QuitSubSystem(SDL_INIT_VIDEO); }
    // A copy would quit the subsystem a second time for a single start.
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded when the last window closes, and the leak checker then cannot name the
// driver's own long-lived allocations, so they cannot be told apart from ours. Sanitizer builds keep
// the driver's libraries loaded for the life of the process.
void pinGlDriverLibraries() {
    // Visits every shared object loaded at this moment, so it has to run after the context exists
    // and the driver has been brought in.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // The main program is listed with an empty name, which the test skips. RTLD_NOLOAD
            // loads nothing new; together with RTLD_NODELETE it only marks a library already in
            // memory as never to be unloaded.
            if (name && *name &&
                (std::strstr(name, "_dri") || std::strstr(name, "libGL") || std::strstr(name, "gallium") ||
                 std::strstr(name, "LLVM") || std::strstr(name, "EGL")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on to the next library; any other value would end
            // the walk.
            return 0;
        },
        nullptr);
}
#else
void pinGlDriverLibraries() {}
#endif

// With no X or Wayland display to try, a screenshot goes straight to SDL's off-screen driver rather than
// letting SDL probe (and complain about) display servers that are not there.
int chooseVideoDriver(const WindowOptions& options) {
    // A variable that is set but empty counts as no display, the same as one that is not set.
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool noDisplay = (!x || !*x) && (!wayland || !*wayland);
    // A driver named by the user in SDL_VIDEODRIVER is left alone. The hint is read when the video
    // subsystem starts, so it must be set before that.
    if (options.allowOffscreenDriver && noDisplay && !std::getenv("SDL_VIDEODRIVER"))
        px::sdl().SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return 0;
}

struct WindowDeleter {
    void operator()(SDL_Window* w) const { px::sdl().DestroyWindow(w); }
};
struct ContextDeleter {
    void operator()(void* c) const { px::sdl().GL_DeleteContext(c); }
};

}  // namespace

// Members are destroyed in reverse order: the context first, then its window, then SDL's video
// subsystem. Reordering the fields would destroy a window after SDL's video had shut down.
struct Window::Impl {
    SdlVideo video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    // SDL_GLContext is a plain void pointer, hence a unique_ptr to void with its own deleter.
    std::unique_ptr<void, ContextDeleter> context;
    // Finger ids by pointer slot; a zero entry is a free slot.
    std::array<SDL_FingerID, 10> fingers{};
    // True between a left press and its release; motion outside that span gives no drag events.
    bool mouseDown = false;

    // Mouse positions come in window coordinates with y down. With a 540x960 window and a
    // 1080x1920 drawable both scales are 2, so (100, 60) becomes (200, (960 - 60) * 2) = (200,
    // 1800).
    Vec2 fromWindow(float x, float y) const {
        int w = 1, h = 1, dw = 1, dh = 1;
        px::sdl().GetWindowSize(window.get(), &w, &h);
        px::sdl().GL_GetDrawableSize(window.get(), &dw, &dh);
        float sx = static_cast<float>(dw) / w, sy = static_cast<float>(dh) / h;
        return {x * sx, (static_cast<float>(h) - y) * sy};
    }
    // Touch positions are fractions of the window with y down, so only the drawable size is
    // needed: (0.25, 0.1) on 1080x1920 gives (270, 1728).
    Vec2 fromTouch(float nx, float ny) const {
        int dw = 1, dh = 1;
        px::sdl().GL_GetDrawableSize(window.get(), &dw, &dh);
        return {nx * dw, (1.0f - ny) * dh};
    }
    // Ids are stored plus one so that finger id 0 differs from a free slot. Fingers 7 and 9 take
    // slots 0 and 1 as 8 and 10; when 7 lifts, the next new finger gets slot 0. Returns -1 for an
    // unknown finger when not claiming, or when all ten slots are taken.
    int fingerSlot(SDL_FingerID id, bool claim) {
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == id + 1) return static_cast<int>(i);
        if (!claim) return -1;
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == 0) {
                fingers[i] = id + 1;
                return static_cast<int>(i);
            }
        return -1;
    }
};

// The comma expression makes the driver choice run before Impl is built, because building Impl
// starts the video subsystem. If the body throws later, impl_ is already a complete member and is
// cleaned up.
Window::Window(const WindowOptions& options) : impl_((chooseVideoDriver(options), std::make_unique<Impl>())) {
    std::string driver = px::sdl().GetCurrentVideoDriver() ? px::sdl().GetCurrentVideoDriver() : "";
    // SDL can start successfully on a driver that shows nothing, so success alone does not prove
    // there is a display.
    if (!options.allowOffscreenDriver && (driver == "offscreen" || driver == "dummy"))
        throw NoDisplayError("cannot open a display (is DISPLAY set, or Xvfb running?): SDL found only its " + driver +
                             " video driver");
    // SDL reads these attributes when it creates the window and context, so they must all be set
    // before CreateWindow.
    px::sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    px::sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    px::sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    px::sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    px::sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    px::sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.msaaSamples > 0 ? 1 : 0);
    px::sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Desktop fullscreen keeps the display's current mode, so the requested width and height do
    // not decide the size; ask drawableSize().
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = px::sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
    if (!w && options.msaaSamples > 0) {
        // Some displays offer no multisampled visual; a plain one still works.
        px::sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        px::sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        w = px::sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
    }
    if (!w) throw RenderError(std::string("cannot create the window: ") + px::sdl().GetError());
    // Ownership passes to Impl before the context is attempted, so a throw below still destroys
    // the window.
    impl_->window.reset(w);

    SDL_GLContext context = px::sdl().GL_CreateContext(w);
    if (!context) throw RenderError(std::string("cannot create an OpenGL 3.3 core context: ") + px::sdl().GetError());
    impl_->context.reset(context);
    pinGlDriverLibraries();
    // Must come before gl::version(), which calls through a pointer that open() fills in.
    gl::open();
    // The version is major * 10 + minor, so 21 is reported as "2.1" and refused.
    if (const int version = gl::version(); version < 33)
        throw RenderError("the display offers OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                          "; the game needs 3.3");
    // Adaptive vsync first, then plain vsync; hidden windows for screenshots need neither.
    if (options.vsync && !options.hidden) {
        if (px::sdl().GL_SetSwapInterval(-1) != 0) px::sdl().GL_SetSwapInterval(1);
    } else {
        px::sdl().GL_SetSwapInterval(0);
    }
}

// Defined here because destroying the unique_ptr needs the full Impl, which the header only
// declares.
Window::~Window() = default;

PixelSize Window::drawableSize() const {
    PixelSize s;
    px::sdl().GL_GetDrawableSize(impl_->window.get(), &s.width, &s.height);
    return s;
}

// Empties SDL's queue without waiting, so the result is empty when nothing happened. Events keep
// their order of arrival.
std::vector<WindowEvent> Window::poll() {
    std::vector<WindowEvent> out;
    SDL_Event e;
    using K = WindowEvent::Kind;
    while (px::sdl().PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.push_back({K::Quit, {}, 0}); break;
            case SDL_KEYDOWN:
                // Key repeats are not filtered for Escape, so holding it can give several Quit
                // events; F3 toggles something and so must count once per press.
                if (e.key.keysym.sym == SDLK_ESCAPE) out.push_back({K::Quit, {}, 0});
                if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) out.push_back({K::ToggleOverlay, {}, 0});
                break;
            case SDL_WINDOWEVENT:
                // Resized carries no size; the caller gets the new one from drawableSize().
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.push_back({K::Resized, {}, 0});
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({K::Quit, {}, 0});
                break;
            // Touches also arrive as synthetic mouse events; those are skipped so each touch counts once.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    impl_->mouseDown = true;
                    out.push_back({K::PointerDown, impl_->fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && impl_->mouseDown)
                    out.push_back({K::PointerDrag, impl_->fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0});
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so each mouse PointerUp has its
                // PointerDown.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    out.push_back({K::PointerUp, impl_->fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0});
                }
                break;
            case SDL_FINGERDOWN: {
                int slot = impl_->fingerSlot(e.tfinger.fingerId, true);
                // With every slot taken the finger is ignored; its later motion and release find
                // no slot either and are dropped too.
                if (slot >= 0) out.push_back({K::PointerDown, impl_->fromTouch(e.tfinger.x, e.tfinger.y), slot});
                break;
            }
            case SDL_FINGERMOTION: {
                int slot = impl_->fingerSlot(e.tfinger.fingerId, false);
                if (slot >= 0) out.push_back({K::PointerDrag, impl_->fromTouch(e.tfinger.x, e.tfinger.y), slot});
                break;
            }
            case SDL_FINGERUP: {
                int slot = impl_->fingerSlot(e.tfinger.fingerId, false);
                if (slot >= 0) {
                    // The slot is free for the next finger from here on, while this last event
                    // still carries its number.
                    impl_->fingers[static_cast<size_t>(slot)] = 0;
                    out.push_back({K::PointerUp, impl_->fromTouch(e.tfinger.x, e.tfinger.y), slot});
                }
                break;
            }
            default: break;
        }
    }
    return out;
}

void Window::swap() { px::sdl().GL_SwapWindow(impl_->window.get()); }

// Adaptive vsync reports -1 and plain vsync 1, so both count as active.
bool Window::vsyncActive() const { return px::sdl().GL_GetSwapInterval() != 0; }

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    int display = px::sdl().GetWindowDisplayIndex(impl_->window.get());
    // Any failed step, or a rate of 0 for unknown, falls through to 60.
    if (display >= 0 && px::sdl().GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

// Needs the context current and gl::open() done, since glGetString goes through the routes in
// Gl.h. A null string is shown as "?".
std::string Window::glDescription() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* driver = px::sdl().GetCurrentVideoDriver();
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?") + " (" + (driver ? driver : "?") + ")";
}

}  // namespace render

// Leak reports from the sanitizer build would otherwise list the allocations that the display's
// libraries (D-Bus, X, the GL driver) keep for the life of the process by design.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its exact name, hence the C linkage. Each line is a
    // pattern matched against the frames of a leak's stack.
    return "leak:libGLX_mesa.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2\n";
}
