// recording_message_box.h: a message box for the fake platform's tests of the layers above it,
// loaded by the service from beside the fake executable as the host's message-box library. It
// answers `answer` and writes down each question it is asked as "caption|text|style".
#ifndef LOCALEMGR_TESTS_FAKE_RECORDING_MESSAGE_BOX_H
#define LOCALEMGR_TESTS_FAKE_RECORDING_MESSAGE_BOX_H

#include <cstdint>
#include <string>
#include <vector>

#include "LocaleMgr/MessageBoxParams.h"
#include "fake/fake_install.h"
#include "platform/platform_fake.h"
#include "platform/wstring.h"
#include "service/message_box.h"

namespace lmtest {

struct RecordingMessageBox {
  static inline int32_t answer = 1;
  static inline std::vector<std::string> questions;

  // Where the service looks for the library: beside the executable.
  static lm::WString LibraryPath() { return kRoot + lm::kMessageBoxLibrary; }

  // Puts the box beside the fake executable, answering 1 and asked nothing yet.
  static void Install() {
    answer = 1;
    questions.clear();
    lm::platform::fake::AddLibrary(
        LibraryPath(), {{std::string(lm::kMessageBoxEntry), reinterpret_cast<void*>(&Show)}});
  }

  static int32_t Show(void*, const LMChar* text, const LMChar* caption, uint32_t style,
                      MessageBoxParams*) {
    questions.push_back(U8of(lm::ViewOf(caption)) + "|" + U8of(lm::ViewOf(text)) + "|" +
                        std::to_string(style));
    return answer;
  }
};

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_FAKE_RECORDING_MESSAGE_BOX_H
