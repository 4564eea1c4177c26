#pragma once
// Keeps the navigation mesh built when a scene loads in a file, so that the next start with the same
// navigation geometry reads the mesh back instead of building it with Recast (most of a start's work).
// The file holds a key (a hash of the boxes, the build settings and the mesh format) and the packed
// mesh with its checksum. A file made for other geometry, or damaged, is reported and built again;
// its bytes reach Detour only after they have been checked. Internal to the navigation room.
#include "platform/nav/NavMeshBuilder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace px {

// Changes whenever a box, a setting or the packed format changes (bit for bit: -0 and 0 differ).
std::uint64_t navMeshKey(const std::vector<NavBox>& boxes, const NavBuildSettings& settings);

// Why these bytes are not a packed mesh that Detour can read safely, or empty when they are: the
// header, the sizes of its parts and every index between them are checked.
std::string checkNavMeshData(const unsigned char* data, std::size_t size);

class NavMeshCache {
public:
    explicit NavMeshCache(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    // The kept mesh for this key. False when there is none, or when the file is damaged or was made
    // for other geometry: both say so in the log, naming the file and what is wrong.
    bool load(std::uint64_t key, NavMeshData& out) const;
    // Writes the mesh under this key (a new file renamed into place, so a kill never leaves half of one).
    // A failure is logged and costs only the next start's build.
    void store(std::uint64_t key, const NavMeshData& data) const;

private:
    std::string file_;
};

}  // namespace px
