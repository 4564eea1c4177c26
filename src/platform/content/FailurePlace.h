#pragma once
// Words for the callback guard's line that say where a broken set-up is, found through the described
// fields of the component that failed (and, for a reference, of every other component):
//   field "camTransform" is not set (a reference to GameObject)
//   field "stack" of Player (CharacterHandler) was destroyed (a reference to CharacterStack)
//   list "BossList" has no entry 3 (it has 0)
#include <stdexcept>
#include <string>

namespace px {

class Behaviour;
class MissingReference;

std::string describeMissingReference(const Behaviour* component, const MissingReference& e);
std::string describeIndexOutOfRange(const Behaviour* component, const std::out_of_range& e);

}  // namespace px
