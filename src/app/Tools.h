#pragma once
// The save, events and sounds tools of the command line.
#include "app/Options.h"

#include <string>

namespace app {

int saveShow(const Options& o);
int saveReset(const Options& o);
int listEvents(const Options& o);
// Writes every sound and the music as WAV files into the folder, to listen to them.
int writeSounds(const std::string& folder);

}  // namespace app
