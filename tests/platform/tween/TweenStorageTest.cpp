// The tween records' storage: callbacks that own their captures, and a pool whose records never move.
#include "platform/tween/TweenCallback.h"
#include "platform/tween/TweenPool.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace px {
namespace {

TEST(TweenStorage, CallbacksOwnTheirCapturesInlineOrOnTheHeap) {
    auto token = std::make_shared<int>(0);
    std::array<int, 64> big{};  // too large for the inline buffer
    big[63] = 5;
    {
        TweenCallback small = [token] { ++*token; };
        TweenCallback large = [token, big] { *token += big[63]; };
        EXPECT_EQ(token.use_count(), 3);
        small();
        large();
        EXPECT_EQ(*token, 6);

        // Moving hands the capture over without copying it.
        TweenCallback movedSmall = std::move(small);
        TweenCallback movedLarge;
        movedLarge = std::move(large);
        EXPECT_FALSE(small);
        EXPECT_FALSE(large);
        EXPECT_EQ(token.use_count(), 3);
        movedSmall();
        movedLarge();
        EXPECT_EQ(*token, 12);

        movedSmall.reset();
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

struct Hot {
    int value = 0;
};
struct Cold {
    TweenCallback done;
};

TEST(TweenStorage, PoolReusesSlotsAndNeverMovesRecords) {
    TweenPool<Hot, Cold, 16> pool;
    std::uint32_t first = pool.acquire();
    Hot* firstRecord = &pool.hot(first);
    firstRecord->value = 7;

    // Growing by many chunks leaves existing records where they are.
    std::vector<std::uint32_t> slots;
    for (int i = 0; i < 100; ++i) slots.push_back(pool.acquire());
    EXPECT_EQ(&pool.hot(first), firstRecord);
    EXPECT_EQ(firstRecord->value, 7);
    EXPECT_EQ(pool.capacity(), 112u);

    // A released slot comes back in its default state, callbacks destroyed.
    auto token = std::make_shared<int>(0);
    pool.cold(first).done = [token] {};
    pool.release(first);
    EXPECT_EQ(token.use_count(), 1);
    std::uint32_t again = pool.acquire();
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.hot(again).value, 0);
    EXPECT_FALSE(pool.cold(again).done);
    EXPECT_EQ(pool.capacity(), 112u);
}

}  // namespace
}  // namespace px
