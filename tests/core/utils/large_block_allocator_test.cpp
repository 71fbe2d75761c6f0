/*
 * Checks through std::vector that big allocations start on a 2 MiB boundary, while small ones
 * simply work and keep their contents as they grow.
 */
#include "core/utils/large_block_allocator.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

TEST(LargeBlockAllocator, LargeBlocksAreAlignedForHugePagesAndSmallOnesAreOrdinary)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    // 300,000 elements of 8 bytes make 2,400,000 bytes, more than one huge page of 2,097,152.
    std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> large(300'000, 7); // 2.4 MB
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.data()) % kHugePage, 0u);
    large.back() = 9;
    EXPECT_EQ(large.front(), 7u);
    EXPECT_EQ(large.back(), 9u);

    // Starts at 40 bytes; no alignment is promised here, so none is checked.
    std::vector<int, LargeBlockAllocator<int>> small(10, 3);
    small.push_back(4);
    EXPECT_EQ(small.size(), 11u);
    EXPECT_EQ(small.back(), 4);
    // Growing past the threshold moves the elements into a large block.
    small.resize(1'000'000, 5);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small.data()) % kHugePage, 0u);
    EXPECT_EQ(small[0], 3);
    EXPECT_EQ(small[10], 4);
    EXPECT_EQ(small.back(), 5);
}
