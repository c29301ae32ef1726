/*
 * Counts the requests made through the global operator new and hands them to malloc; each new form
 * goes through Allocate and each delete form straight to free, so the two sides match.
 */
#include "allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

void* Allocate(std::size_t size) noexcept {
  // Counted before malloc runs, so a failed request counts too.
  ++allocations;
  // Zero becomes one byte, because malloc(0) may return null, which operator new would turn into
  // bad_alloc.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

long lmtest::AllocationCount() { return allocations.load(); }

// Every replaceable form without alignment, so that none is left to another allocator.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
