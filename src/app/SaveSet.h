#pragma once
// `phalanx save set NAME=VALUE ...`: writes the save file with the named members changed, so that a
// tester starts any level with any rank in one command.
#include "app/Options.h"
#include "game/level/SaveData.h"

#include <string>
#include <vector>

namespace app {

// Changes the named members of a record. Each assignment is "name=value": an int member takes a
// whole number within 32 bits, a float member a finite decimal, a bool member true or false (or 1
// or 0). Returns an empty string when every assignment applied, else what is wrong with the first
// one that did not (the record is then left as it was).
std::string applyAssignments(phalanx::SaveData& record, const std::vector<std::string>& assignments);

// The tool: starts from the save file (the fresh-start record when there is none), applies the
// assignments, writes the file and prints the record as `save show` does. A damaged file, an
// unknown name or a value of the wrong type is refused with a message and nothing is written.
// Exit status: 0 written, 1 the file could not be read or written, 2 a refused assignment.
int saveSet(const Options& o, const std::vector<std::string>& assignments);

}  // namespace app
