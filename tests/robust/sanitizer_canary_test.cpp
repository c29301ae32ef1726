// Faults planted in the child process of a TREE_TEST, to show that the sanitizer build sees
// them there: ctest passes these only when the sanitizer's report appears in the output (the
// tests themselves fail). Built only in the sanitizer build.
#include <gtest/gtest.h>

#include "install_tree.h"

namespace {
int* volatile planted = nullptr;
}  // namespace

TREE_TEST(SanitizerCanary, LeakInTheChild) {
  auto session = tree.Start(host);
  planted = new int[16]{};
  planted = nullptr;  // the block is lost
  EXPECT_TRUE(session->ok());
}

TREE_TEST(SanitizerCanary, UseAfterFreeInTheChild) {
  auto session = tree.Start(host);
  planted = new int[16]{};
  delete[] planted;
  EXPECT_EQ(planted[3], 0);
}
