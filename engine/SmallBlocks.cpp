#include "engine/SmallBlocks.h"

#include <new>

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

constexpr std::size_t kGrain = 64;
constexpr std::size_t kSizes = 32;  // 64 bytes to 2 KB

struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* g_free[kSizes] = {};

// The list a block of `size` bytes goes on; kSizes for the ones left to the heap.
std::size_t SizeOf(std::size_t size) {
  const std::size_t k = size == 0 ? 0 : (size - 1) / kGrain;
  return kKeepBlocks && k < kSizes ? k : kSizes;
}

}  // namespace

void* TakeBlock(std::size_t size) {
  const std::size_t k = SizeOf(size);
  if (k == kSizes) return ::operator new(size);
  if (FreeBlock* b = g_free[k]) {
    g_free[k] = b->next;
    return b;
  }
  return ::operator new((k + 1) * kGrain);
}

void GiveBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t k = SizeOf(size);
  if (k == kSizes) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = g_free[k];
  g_free[k] = b;
}

}  // namespace eng
