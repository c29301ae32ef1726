/*
 * The operator new and delete forms below share one Allocate and one Free, which keep a countdown,
 * a failure flag and a count of live blocks. FailAllocation arms the countdown before the code
 * under test runs; StopFailing disarms it afterwards and reports the outcome.
 */
#include "failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// One thread calls the library; plain counters are enough.
long countdown = 0;  // 0: disarmed
bool failed = false;
long live = 0;

void* Allocate(std::size_t size) noexcept {
  // With k = 2 the first call leaves 1 and allocates, the second reaches 0 and fails, and 0 then
  // counts as disarmed.
  if (countdown > 0 && --countdown == 0) {
    failed = true;
    return nullptr;
  }
  // malloc(0) may return null, which operator new would take for a failure.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr) ++live;
  return p;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  --live;
  std::free(p);
}

}  // namespace

void lmtest::FailAllocation(long k) {
  failed = false;
  countdown = k;
}

bool lmtest::StopFailing() {
  countdown = 0;
  return failed;
}

long lmtest::LiveBlocks() { return live; }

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
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }
