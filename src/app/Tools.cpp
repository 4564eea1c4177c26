#include "app/Tools.h"

#include "platform/services/Analytics.h"
#include "platform/services/Storage.h"

#include <iostream>

namespace app {

namespace {
void useDataDir(const Options& o) {
    if (!o.dataDir.empty()) px::storage().setDataDir(o.dataDir);
}
}  // namespace

// The save file and analytics queue land with their own rooms; until then the tools say so.
int saveShow(const Options& o) {
    useDataDir(o);
    std::cerr << "phalanx: the save file tool is not built yet\n";
    return 2;
}

int saveReset(const Options& o) {
    useDataDir(o);
    std::cerr << "phalanx: the save file tool is not built yet\n";
    return 2;
}

int listEvents(const Options& o) {
    useDataDir(o);
    for (const auto& line : px::analytics().queuedEventLines()) std::cout << line << "\n";
    return 0;
}

}  // namespace app
