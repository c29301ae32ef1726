// message_box_buttons.h: the buttons of a message-box style, shared by the project's message
// boxes (the terminal one and the Win32 dialog).
//
// The style's low four bits choose the buttons, in the Windows order, and bits 8-11 the default
// one; each button's label is the record's caption slot when its captionFlag is set and the
// slot is not empty, else the English label.
#ifndef LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_BUTTONS_H
#define LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_BUTTONS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "LocaleMgr/MessageBoxParams.h"

namespace xmb {

constexpr int32_t kIdCancel = 2;

struct ButtonKind {
  int32_t result;  // the Windows result code of the button
  int slot;        // caption slot of its label
  const char* englishLabel;
};

inline std::vector<ButtonKind> ButtonsOf(uint32_t style) {
  constexpr ButtonKind kOk{1, localemgr::kCaptionOk, "OK"};
  constexpr ButtonKind kCancel{2, localemgr::kCaptionCancel, "Cancel"};
  constexpr ButtonKind kAbort{3, localemgr::kCaptionAbort, "Abort"};
  constexpr ButtonKind kRetry{4, localemgr::kCaptionRetry, "Retry"};
  constexpr ButtonKind kIgnore{5, localemgr::kCaptionIgnore, "Ignore"};
  constexpr ButtonKind kYes{6, localemgr::kCaptionYes, "Yes"};
  constexpr ButtonKind kNo{7, localemgr::kCaptionNo, "No"};
  constexpr ButtonKind kTryAgain{10, 16, "Try Again"};  // the free slot between Skip All and Yes
  constexpr ButtonKind kContinue{11, localemgr::kCaptionContinue, "Continue"};
  switch (style & 0xFu) {
    case 1:
      return {kOk, kCancel};
    case 2:
      return {kAbort, kRetry, kIgnore};
    case 3:
      return {kYes, kNo, kCancel};
    case 4:
      return {kYes, kNo};
    case 5:
      return {kRetry, kCancel};
    case 6:
      return {kCancel, kTryAgain, kContinue};
    default:
      return {kOk};
  }
}

// The record's caption for `kind`, up to its NUL within the slot; null when the record has
// none (no record, captionFlag 0, an empty slot).
inline const LMChar* RecordLabel(const MessageBoxParams* params, const ButtonKind& kind,
                                 std::size_t* length) {
  *length = 0;
  if (params == nullptr || params->captionFlag == 0) return nullptr;
  const LMChar* slot = params->captions[kind.slot];
  while (*length < localemgr::kMessageBoxTextLength - 1 && slot[*length] != 0) ++*length;
  return *length > 0 ? slot : nullptr;
}

// The index of the default button among `count`.
inline std::size_t DefaultButton(uint32_t style, std::size_t count) {
  const std::size_t index = (style >> 8) & 0xFu;
  return index < count ? index : 0;
}

}  // namespace xmb

#endif  // LOCALEMGR_TOOLS_XMESSAGEBOX_MESSAGE_BOX_BUTTONS_H
