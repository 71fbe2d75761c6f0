#pragma once
// An allocator for the arrays of a long list that are written whole at once
// (a 100 000-row history's index): a block of 2 MiB or more is aligned to
// 2 MiB and offered to the system for huge pages, so that writing it faults
// once per 2 MiB instead of once per 4 KiB page. Smaller blocks are plain
// heap blocks.
#include <cstddef>
#include <new>

namespace LargeBlocks {
void* allocate(std::size_t bytes);
void release(void* block) noexcept;
} // namespace LargeBlocks

template <typename T> struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return static_cast<T*>(LargeBlocks::allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t) noexcept { LargeBlocks::release(block); }
    template <typename U> bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};
