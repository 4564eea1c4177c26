#pragma once
// A system library opened the first time it is needed rather than when the program starts. The
// window's, the sound device's and the network's libraries (SDL2, SDL2_mixer, libcurl) pull in some
// eighty more between them; a headless run needs none of them and so never maps them.
#include <string>

namespace px {

class SharedLibrary {
public:
    // Opens the library by its file name ("libSDL2-2.0.so.0"); throws std::runtime_error naming the
    // library and the loader's reason when it cannot.
    explicit SharedLibrary(const char* file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function `name`, typed as the library's header declares it (pass decltype(&function));
    // throws std::runtime_error naming the library and the function when it is missing.
    template <class Fn>
    Fn function(const char* name) const {
        return reinterpret_cast<Fn>(address(name));
    }

private:
    void* address(const char* name) const;

    std::string file_;
    void* handle_;
};

}  // namespace px
