// allocation_count.h: the number of allocations the process has made through operator new.
// The test program replaces the global operator new; the plug-in's calls bind to it too.
#ifndef LOCALEMGR_TESTS_E2E_ALLOCATION_COUNT_H
#define LOCALEMGR_TESTS_E2E_ALLOCATION_COUNT_H

namespace lmtest {

long AllocationCount();

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_E2E_ALLOCATION_COUNT_H
