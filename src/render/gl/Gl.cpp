#include "render/gl/Gl.h"

#include "platform/services/SharedLibrary.h"
#include "render/RenderError.h"

#include <memory>
#include <stdexcept>

namespace render::gl {

Entries entries;

namespace {
// libepoxy, kept open for the rest of the process once a window has needed it.
std::unique_ptr<px::SharedLibrary> library;
int (*versionOf)() = nullptr;
}  // namespace

void open() {
    if (library) return;
    try {
        auto lib = std::make_unique<px::SharedLibrary>("libepoxy.so.0");
        Entries found;
#define RENDER_GL_FIND(name) found.name##_ = lib->function<decltype(found.name##_)>("epoxy_" #name);
        RENDER_GL_FUNCTIONS(RENDER_GL_FIND)
#undef RENDER_GL_FIND
        versionOf = lib->function<decltype(&epoxy_gl_version)>("epoxy_gl_version");
        entries = found;
        library = std::move(lib);
    } catch (const std::runtime_error& e) {
        throw RenderError(e.what());
    }
}

int version() { return versionOf(); }

}  // namespace render::gl
