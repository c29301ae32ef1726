// MessageBoxParams.h: the record the library hands to the message-box library's entry point.
//
// 13,072 bytes, little-endian, identical on every platform: 32-bit fields and text fields of
// 260 UTF-16 code units. The library fills captionFlag and the caption slots; everything else
// it leaves zero. Implemented by the message-box library:
//   int32_t XMessageBox(void* owner, const LMChar* text, const LMChar* caption,
//                       uint32_t style, MessageBoxParams* params);
// (__cdecl on Windows), exported from XMessageBox.dll / XMessageBox.so beside the host's
// executable.
#ifndef LOCALEMGR_MESSAGEBOXPARAMS_H
#define LOCALEMGR_MESSAGEBOXPARAMS_H

#include <cstddef>
#include <cstdint>

#include "LocaleTypes.h"

namespace localemgr {

inline constexpr int kMessageBoxTextLength = 260;  // code units per text field, NUL included
inline constexpr int kCaptionSlotCount = 21;

// Caption slots, by the button whose caption each holds. Slots 3, 4, 5, 16, 19 and 20 are
// left empty by the library.
enum CaptionSlot : int {
  kCaptionAbort = 0,
  kCaptionCancel = 1,
  kCaptionContinue = 2,
  kCaptionHelp = 6,
  kCaptionIgnore = 7,
  kCaptionIgnoreAll = 8,
  kCaptionNo = 9,
  kCaptionNoToAll = 10,
  kCaptionOk = 11,
  kCaptionReport = 12,
  kCaptionRetry = 13,
  kCaptionSkip = 14,
  kCaptionSkipAll = 15,
  kCaptionYes = 17,
  kCaptionYesToAll = 18,
};

}  // namespace localemgr

struct MessageBoxParams {
  int32_t fields0[10];                                                              // 0
  LMChar text0[localemgr::kMessageBoxTextLength];                                   // 40
  int32_t field560;                                                                 // 560
  LMChar text1[localemgr::kMessageBoxTextLength];                                   // 564
  int32_t field1084;                                                                // 1084
  LMChar text2[localemgr::kMessageBoxTextLength];                                   // 1088
  LMChar text3[localemgr::kMessageBoxTextLength];                                   // 1608
  int32_t fields2128[5];                                                            // 2128
  int32_t captionFlag;                                                              // 2148
  LMChar captions[localemgr::kCaptionSlotCount][localemgr::kMessageBoxTextLength];  // 2152
};

static_assert(sizeof(MessageBoxParams) == 13072, "MessageBoxParams is 13,072 bytes");
static_assert(offsetof(MessageBoxParams, fields0) == 0);
static_assert(offsetof(MessageBoxParams, text0) == 40);
static_assert(offsetof(MessageBoxParams, field560) == 560);
static_assert(offsetof(MessageBoxParams, text1) == 564);
static_assert(offsetof(MessageBoxParams, field1084) == 1084);
static_assert(offsetof(MessageBoxParams, text2) == 1088);
static_assert(offsetof(MessageBoxParams, text3) == 1608);
static_assert(offsetof(MessageBoxParams, fields2128) == 2128);
static_assert(offsetof(MessageBoxParams, captionFlag) == 2148);
static_assert(offsetof(MessageBoxParams, captions) == 2152);
static_assert(offsetof(MessageBoxParams, captions) + 520 * 20 == 12552, "slot 20 at 12552");

#if defined(_WIN32)
typedef int32_t(__cdecl* XMessageBoxFunc)(void*, const LMChar*, const LMChar*, uint32_t,
                                          MessageBoxParams*);
#else
typedef int32_t (*XMessageBoxFunc)(void*, const LMChar*, const LMChar*, uint32_t,
                                   MessageBoxParams*);
#endif

#endif  // LOCALEMGR_MESSAGEBOXPARAMS_H
