// A message-box library that lacks the entry point, for the tests: it loads, but offers only
// an entry of another name.
#include <cstdint>

#include "tools/xmessagebox/message_box_text.h"

XMESSAGEBOX_EXPORT int32_t XMESSAGEBOX_CALL XMessageBoxOther() { return 1; }
