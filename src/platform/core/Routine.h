#pragma once
// Routines: C++20 coroutines owned by a component. A routine waits with `co_await px::wait(seconds)`
// (scaled game time) or `co_await px::nextFrame()`, resumes in the frame's routine phase, pauses while
// its component is off and is stopped when its component is destroyed. A routine may stop itself and its
// siblings (stopAllRoutines): it runs on to its next wait or its end, and is never resumed.
#include <coroutine>
#include <exception>
#include <utility>

namespace px {

class Routine {
public:
    struct promise_type {
        double resumeAt = 0;       // game time at which a wait is over
        long long resumeFrame = -1; // frame at which a nextFrame wait is over
        std::exception_ptr error;
        bool running = false;      // its body is running now (between a resume and its next wait)
        bool stopped = false;      // stopped while running: freed once it has come to its next wait
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }

}  // namespace px
