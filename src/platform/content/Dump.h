#pragma once
// The scene dump: every object in document order with its world position, Euler angles and its
// components' fields, written through the same descriptions the loader reads.
//   {"frame": N, "time": T, "objects": [{"path", "name", "tag", "layer", "active", "position", "euler",
//     "components": {"Type": {"field": value}}}]}
#include <nlohmann/json.hpp>

#include <string>

namespace px {

class Scene;
class GameObject;

nlohmann::ordered_json dumpScene(const Scene& scene);
nlohmann::ordered_json dumpObject(const GameObject& object);
// Writes the dump to a file; returns false (with a log line) when it cannot be written.
bool writeDump(const Scene& scene, const std::string& file);

}  // namespace px
