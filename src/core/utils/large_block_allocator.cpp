/*
 * Serves small requests with malloc and large ones with aligned_alloc, so std::free can release
 * either kind without knowing its size.
 */
#include "core/utils/large_block_allocator.h"

#include <cstdlib>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
} // namespace

void* LargeBlocks::allocate(std::size_t bytes)
{
    if (bytes < kHugePage) {
        // malloc(0) may return null, which would pass for a failure.
        if (void* block = std::malloc(bytes == 0 ? 1 : bytes))
            return block;
        throw std::bad_alloc();
    }
    // Whole multiples of the alignment: 3 MiB becomes 4 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Advice only: where huge pages are off, the block is ordinary memory.
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void LargeBlocks::release(void* block) noexcept
{
    std::free(block);
}
