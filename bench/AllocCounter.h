#pragma once
// Counts heap allocations of the whole program: operator new/delete and the
// C allocator (Bullet allocates through btAlignedAlloc -> malloc), forwarded
// to glibc's own entry points. Include it in exactly ONE .cpp of a benchmark
// program: it defines the replacement functions.
//
//   const uint64_t before = bl::bench::allocations();
//   engine.runFrame(1.f / 60.f);
//   state.counters["allocs"] = double(bl::bench::allocations() - before);
//
// Under AddressSanitizer the sanitizer owns the allocator; nothing is
// replaced and allocations() stays 0 (countingAllocations() says so).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define BL_ALLOC_COUNTER_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BL_ALLOC_COUNTER_OFF 1
#endif
#endif

namespace bl::bench {

inline std::atomic<uint64_t>& allocationCounter() {
  static std::atomic<uint64_t> count{0};
  return count;
}
// Allocations (new, new[], malloc, calloc, realloc, aligned forms) so far.
inline uint64_t allocations() { return allocationCounter().load(std::memory_order_relaxed); }
inline bool countingAllocations() {
#ifdef BL_ALLOC_COUNTER_OFF
  return false;
#else
  return true;
#endif
}

}  // namespace bl::bench

#ifndef BL_ALLOC_COUNTER_OFF
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

inline void blCountAllocation() { bl::bench::allocationCounter().fetch_add(1, std::memory_order_relaxed); }

void* malloc(size_t n) {
  blCountAllocation();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  blCountAllocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  blCountAllocation();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t n) {
  blCountAllocation();
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
  blCountAllocation();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
  blCountAllocation();
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}  // extern "C"

namespace bl::bench::detail {
inline void* allocate(size_t n) {
  blCountAllocation();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
inline void* allocateAligned(size_t n, std::align_val_t a) {
  blCountAllocation();
  if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace bl::bench::detail

void* operator new(size_t n) { return bl::bench::detail::allocate(n); }
void* operator new[](size_t n) { return bl::bench::detail::allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  blCountAllocation();
  return __libc_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  blCountAllocation();
  return __libc_malloc(n ? n : 1);
}
void* operator new(size_t n, std::align_val_t a) { return bl::bench::detail::allocateAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return bl::bench::detail::allocateAligned(n, a); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
#endif
