#include "platform/core/Ref.h"

namespace px::detail {

Handle HandleTable::allocate(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return {index, slots_[index].generation};
}

void HandleTable::release(Handle h) {
    if (h.index >= slots_.size() || slots_[h.index].generation != h.generation) return;
    Slot& s = slots_[h.index];
    s.object = nullptr;
    // Generation 0 stays reserved for the null handle.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
    ++releases_;
}

HandleTable& handles() {
    // Never destroyed: objects held by other statics may release their handles during exit.
    static HandleTable* table = new HandleTable;
    return *table;
}

}  // namespace px::detail
