#pragma once
// The save and events tools of the command line.
#include "app/Options.h"

namespace app {

int saveShow(const Options& o);
int saveReset(const Options& o);
int listEvents(const Options& o);

}  // namespace app
