#pragma once
// Pointer input. The window (touches, the left mouse button) and --input files push the same events;
// the UI system takes them at the start of each frame. Screen positions are pixels, origin bottom-left, y up.
#include "platform/core/Math.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace px {

struct PointerEvent {
    enum class Type { Down, Drag, Up };
    Type type = Type::Down;
    Vec2 position;
    int pointerId = 0;
};

class Input {
public:
    void push(const PointerEvent& e) { pending_.push_back(e); }
    // The events of this frame, in arrival order; the queue is empty afterwards. The list stays as it
    // is until the next take() (events pushed meanwhile wait for that one).
    const std::vector<PointerEvent>& take();
    // The pointer events seen by this frame, for whoever wants the raw stream (recording).
    const std::vector<PointerEvent>& lastFrame() const { return last_; }

    Vec2 screenSize{1080, 1920};

private:
    std::vector<PointerEvent> pending_;
    std::vector<PointerEvent> last_;
};

// The current engine's input queue.
Input& input();

// A recorded or scripted pointer stream: JSON lines {"frame": 30, "type": "down", "x": 540, "y": 400}.
// A "size" line ({"frame": 0, "type": "size", "x": 540, "y": 960}) sets the screen's size in pixels from
// its frame on, so that a recording replays on the screen it was made on.
class InputScript {
public:
    // Reads the file; throws ContentError naming the file and line on a broken line.
    static InputScript load(const std::string& file);
    // The same from a stream, with `file` the name its messages give.
    static InputScript read(std::istream& in, const std::string& file);
    // Pushes the events of the given frame into the input queue (and sets the screen size of a "size" line).
    void feed(long long frame, Input& into) const;
    struct Entry {
        long long frame;
        PointerEvent event;
        bool screenSize = false;  // a "size" line: the screen is event.position pixels from this frame on
    };
    std::vector<Entry> entries;
    // One JSON line for an event (the --record format).
    static std::string line(long long frame, const PointerEvent& e);
    static std::string sizeLine(long long frame, Vec2 screenSize);
};

}  // namespace px
