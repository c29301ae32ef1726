// A message-box library for the tests: shows nothing and answers what the environment
// variable LM_TEST_BOX_ANSWER holds (1, OK, when it is not set).
#include <cstdint>
#include <cstdlib>

#include "LocaleMgr/MessageBoxParams.h"

extern "C" __attribute__((visibility("default"))) int32_t XMessageBox(
    void* /*owner*/, const LMChar* /*text*/, const LMChar* /*caption*/, uint32_t /*style*/,
    MessageBoxParams* /*params*/) {
  const char* answer = std::getenv("LM_TEST_BOX_ANSWER");
  return answer != nullptr ? static_cast<int32_t>(std::atoi(answer)) : 1;
}
