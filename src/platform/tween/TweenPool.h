#pragma once
// Pooled storage for tween records. Records live in fixed-size chunks that never move, so a callback
// that runs from inside a record may start new tweens (and so grow the pool) safely. Each record has a
// hot part, read at every step, and a cold part (the callbacks), kept in separate arrays so that the
// per-step loop walks densely packed data. Freed slots go on a free list and are reused; once the pool
// has grown to the largest number of tweens alive at once, acquiring and releasing allocate nothing.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace px {

template <class Hot, class Cold, std::size_t ChunkSize = 1024>
class TweenPool {
public:
    // A free slot, its records in their default state. Grows the pool by one chunk when none is free.
    std::uint32_t acquire() {
        if (free_.empty()) grow();
        std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }

    // Puts both records of the slot back in their default state and returns the slot to the free list.
    // A cold part with a reset(hot) of its own is put back through it before the hot part, so that it
    // can skip what the hot part says is already clear (a callback never set) instead of overwriting
    // the whole record.
    void release(std::uint32_t slot) {
        assert(slot < capacity());
        if constexpr (requires(Cold& c, const Hot& h) { c.reset(h); }) cold(slot).reset(hot(slot));
        else cold(slot) = Cold{};
        hot(slot) = Hot{};
        free_.push_back(slot);  // never reallocates: reserved to capacity when the pool grew
    }

    Hot& hot(std::uint32_t slot) { return hot_[slot / ChunkSize][slot % ChunkSize]; }
    const Hot& hot(std::uint32_t slot) const { return hot_[slot / ChunkSize][slot % ChunkSize]; }
    Cold& cold(std::uint32_t slot) { return cold_[slot / ChunkSize][slot % ChunkSize]; }
    const Cold& cold(std::uint32_t slot) const { return cold_[slot / ChunkSize][slot % ChunkSize]; }

    std::size_t capacity() const { return hot_.size() * ChunkSize; }
    std::size_t freeCount() const { return free_.size(); }

private:
    void grow() {
        const std::size_t base = capacity();
        hot_.push_back(std::make_unique<Hot[]>(ChunkSize));
        cold_.push_back(std::make_unique<Cold[]>(ChunkSize));
        free_.reserve(capacity());
        // Lowest slots are handed out first.
        for (std::size_t i = ChunkSize; i-- > 0;) free_.push_back(static_cast<std::uint32_t>(base + i));
    }

    std::vector<std::unique_ptr<Hot[]>> hot_;
    std::vector<std::unique_ptr<Cold[]>> cold_;
    std::vector<std::uint32_t> free_;
};

}  // namespace px
