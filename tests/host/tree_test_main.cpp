// main of the end-to-end test programs: see install_tree.h.
#include <gtest/gtest.h>

#include "install_tree.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  lmtest::InitTreeTests(argc, argv);
  return RUN_ALL_TESTS();
}
