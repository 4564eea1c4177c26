#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
// It turns touches and the left mouse button into pointer events at screen positions in drawable
// pixels, origin bottom-left, y up (the same frame as --input files), and reports quit and F3.
#include "render/RenderMath.h"

#include <memory>
#include <string>
#include <vector>

namespace render {

struct WindowOptions {
    std::string title = "Phalanx";
    int width = 540;  // window size in screen coordinates; portrait by default
    int height = 960;
    bool hidden = false;  // screenshots draw into an off-screen target and need no visible window
    // Whether SDL's display-less drivers (off-screen EGL) will do when no real display answers; they
    // serve screenshots, never a window a player should see.
    bool allowOffscreenDriver = false;
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    int msaaSamples = 4;  // multisampling of the window's own framebuffer; 0 for none
};

struct WindowEvent {
    enum class Kind { Quit, PointerDown, PointerDrag, PointerUp, ToggleOverlay, Resized };
    Kind kind = Kind::Quit;
    Vec2 position;  // pointer events: drawable pixels, origin bottom-left, y up
    int pointerId = 0;  // 0 for the mouse and the first finger, then 1, 2, ... for further fingers
};

struct PixelSize {
    int width = 0, height = 0;
};

class Window {
public:
    // Opens the window and makes its context current. Throws NoDisplayError when there is no display
    // to open it on, RenderError when the display has no OpenGL 3.3 core context.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of the window's framebuffer in pixels (larger than the window size on HiDPI screens).
    PixelSize drawableSize() const;
    // Takes every event that arrived since the last call, translated; other SDL events are dropped.
    std::vector<WindowEvent> poll();
    // Shows the finished frame; with vsync this waits for the display.
    void swap();
    // Whether swap() waits for the display; when it does not, the caller paces frames itself.
    bool vsyncActive() const;
    // The display's refresh rate in Hz, 60 when the display does not say.
    int refreshRate() const;
    // "renderer / version (SDL video driver)", for the log.
    std::string glDescription() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace render
