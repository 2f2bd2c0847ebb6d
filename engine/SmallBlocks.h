#pragma once
// Memory for the small things a run makes and drops all the time (tweens,
// routine frames): a dropped block goes on a free list of its size and is
// handed out again, so that once a level has played a little none of them
// reaches the heap. Blocks come in sizes of 64 bytes up to 2 KB; bigger ones
// are plain heap memory. Kept blocks are never given back to the system. One
// thread, like the frame loop.
//
// Sanitizer builds hand every block to the heap, so that a block used after it
// was dropped is still caught.

#include <cstddef>

namespace eng {

/// A block of at least `size` bytes, aligned as operator new aligns.
void* TakeBlock(std::size_t size);
/// Gives back a block taken with the same `size`.
void GiveBlock(void* block, std::size_t size) noexcept;

/// Allocates a standard container's storage through TakeBlock.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
