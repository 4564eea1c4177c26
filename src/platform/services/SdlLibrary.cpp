/*
 * Holds the one shared SDL2 function table; after a failed load the next call tries again.
 */
#include "platform/services/SdlLibrary.h"

namespace px {

const SdlLibrary& sdl() {
    static const SdlLibrary library;
    return library;
}

}  // namespace px
