#pragma once
// The SDL2 functions the window and the sound device call, taken from the library when one of them
// first needs it: a headless run never loads SDL2 or what it depends on.
#include "platform/services/SharedLibrary.h"

#include <SDL.h>

namespace px {

struct SdlLibrary {
    SharedLibrary library{"libSDL2-2.0.so.0"};
#define PX_SDL_FUNCTION(name) decltype(&SDL_##name) name = library.function<decltype(&SDL_##name)>("SDL_" #name)
    PX_SDL_FUNCTION(InitSubSystem);
    PX_SDL_FUNCTION(QuitSubSystem);
    PX_SDL_FUNCTION(GetError);
    PX_SDL_FUNCTION(SetHint);
    PX_SDL_FUNCTION(GetCurrentAudioDriver);
    PX_SDL_FUNCTION(GetCurrentVideoDriver);
    PX_SDL_FUNCTION(GetCurrentDisplayMode);
    PX_SDL_FUNCTION(CreateWindow);
    PX_SDL_FUNCTION(DestroyWindow);
    PX_SDL_FUNCTION(GetWindowSize);
    PX_SDL_FUNCTION(GetWindowDisplayIndex);
    PX_SDL_FUNCTION(GL_SetAttribute);
    PX_SDL_FUNCTION(GL_CreateContext);
    PX_SDL_FUNCTION(GL_DeleteContext);
    PX_SDL_FUNCTION(GL_GetDrawableSize);
    PX_SDL_FUNCTION(GL_SetSwapInterval);
    PX_SDL_FUNCTION(GL_GetSwapInterval);
    PX_SDL_FUNCTION(GL_SwapWindow);
    PX_SDL_FUNCTION(PollEvent);
    PX_SDL_FUNCTION(RWFromConstMem);
#undef PX_SDL_FUNCTION
};

// SDL2, loaded on the first call (from any thread); throws std::runtime_error when it cannot be.
const SdlLibrary& sdl();

}  // namespace px
