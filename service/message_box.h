// message_box.h: the one question the library asks the user, shown by the host's
// message-box library with button captions in the current language. Holds nothing between
// calls: the library is loaded for one call. What a failure answers is said at the function.
#ifndef LOCALEMGR_SERVICE_MESSAGE_BOX_H
#define LOCALEMGR_SERVICE_MESSAGE_BOX_H

#include <cstdint>

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleTypes.h"
#include "LocaleMgr/MessageBoxParams.h"

namespace lm {

// The message-box library's file name, looked for beside the host's executable only.
#if defined(_WIN32)
inline constexpr LMChar kMessageBoxLibrary[] = LM_TEXT("XMessageBox.dll");
#else
inline constexpr LMChar kMessageBoxLibrary[] = LM_TEXT("XMessageBox.so");
#endif
inline constexpr char kMessageBoxEntry[] = "XMessageBox";

// The answer when no box could be shown (the Windows IDCANCEL).
inline constexpr int32_t kMessageBoxNotShown = 2;

// Shows `text` under `caption` with the Windows message-box `style` and returns the answer (the
// Windows result code; 1 is OK), or 2 when the executable's path cannot be read or the library
// or its entry is missing.
//
// With a framework, the record handed over is `params` when given, else a zeroed local one; it
// receives captionFlag 1 and the fifteen button captions that the framework's locale manager
// service gives for module "XFramePlugin" (each cut to 259 characters). Without a framework
// `params` is passed on untouched, null or not.
//
// The library is loaded by full path for this one call and unloaded before returning. A failure
// while the captions are prepared (exhausted memory, a service that throws) is thrown to the
// caller before anything is loaded; so is a failure thrown by the library's entry, after the
// library has been unloaded.
int32_t ShowMessageBox(IHostFramework* framework, const LMChar* text, const LMChar* caption,
                       uint32_t style, MessageBoxParams* params);

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_MESSAGE_BOX_H
