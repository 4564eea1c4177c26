#pragma once
// The persistent data folder: --data-dir, else $PHALANX_DATA_DIR, else $XDG_DATA_HOME/phalanx,
// else ~/.local/share/phalanx. The save file, the analytics queue, the log and the kept navigation mesh live there.
#include <string>

namespace px {

class Storage {
public:
    // The folder, created on first use.
    const std::string& dataDir();
    // Overrides the folder (the --data-dir option, tests). An empty string goes back to the default.
    void setDataDir(const std::string& dir);
    // dataDir() + "/" + name.
    std::string path(const std::string& name);

    static bool exists(const std::string& file);

private:
    std::string explicit_;
    std::string resolved_;
};

Storage& storage();

}  // namespace px
