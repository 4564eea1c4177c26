#include "platform/services/SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>

namespace px {

namespace {
std::string loaderError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}
}  // namespace

SharedLibrary::SharedLibrary(const char* file) : file_(file), handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error("cannot load the library " + file_ + ": " + loaderError());
}

// The libraries stay mapped for the rest of the process: their own threads (the sound callback, the
// display connection) may still run code in them while the program exits.
SharedLibrary::~SharedLibrary() = default;

void* SharedLibrary::address(const char* name) const {
    dlerror();
    void* p = dlsym(handle_, name);
    if (!p) throw std::runtime_error("the library " + file_ + " has no function " + name + ": " + loaderError());
    return p;
}

}  // namespace px
