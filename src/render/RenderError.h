#pragma once
// A renderer that cannot start (no display, no GL 3.3, a shader that fails to build, a missing font)
// throws RenderError with a message that says what and where; the app prints it and exits.
#include <stdexcept>
#include <string>

namespace render {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The window could not be opened because there is no display to open it on (no X server, no Xvfb).
class NoDisplayError : public RenderError {
public:
    using RenderError::RenderError;
};

}  // namespace render
