#pragma once
// The player's sound settings, kept in a small JSON file of their own in the data folder
// ("settings.json": {"muted": true}), apart from the save file.
#include <string>

namespace px {

// The mute switch in the file: false when the file is missing; false with an error line naming the
// file when it cannot be read.
bool readMuted(const std::string& file);
// Writes the switch, keeping whatever else the file holds. An error line when it cannot be written.
void writeMuted(const std::string& file, bool muted);

}  // namespace px
