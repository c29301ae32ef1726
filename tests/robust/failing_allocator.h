// failing_allocator.h: a global operator new that fails on request.
//
// The test program replaces every replaceable form of operator new; on Linux the plug-in's
// allocations bind to it as well. Armed with FailAllocation(k), the k-th allocation from then
// on fails: the throwing forms throw std::bad_alloc, the nothrow forms return null. LiveBlocks
// counts the blocks allocated and not yet freed, for leak checks without a sanitizer.
#ifndef LOCALEMGR_TESTS_ROBUST_FAILING_ALLOCATOR_H
#define LOCALEMGR_TESTS_ROBUST_FAILING_ALLOCATOR_H

namespace lmtest {

// Makes the k-th allocation from now fail (k >= 1); the ones after it succeed again.
void FailAllocation(long k);
// Disarms; true when the armed allocation was reached (and failed).
bool StopFailing();
long LiveBlocks();

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_ROBUST_FAILING_ALLOCATOR_H
