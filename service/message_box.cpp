// The localised message box.
#include "service/message_box.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "LocaleMgr/ILocaleMgrService.h"
#include "LocaleMgr/LocaleMgrIds.h"
#include "platform/platform.h"
#include "platform/unicode.h"
#include "platform/wstring.h"
#include "service/host_cast.h"
#include "service/host_link.h"
#include "support/constants.h"

namespace lm {

namespace {

// The fifteen captions, in the order they are fetched, with their slots.
struct CaptionSource {
  const LMChar* id;
  int slot;
};
constexpr CaptionSource kCaptionSources[] = {
    {LM_TEXT("IDS_OK"), localemgr::kCaptionOk},
    {LM_TEXT("IDS_CANCEL"), localemgr::kCaptionCancel},
    {LM_TEXT("IDS_ABORT"), localemgr::kCaptionAbort},
    {LM_TEXT("IDS_RETRY"), localemgr::kCaptionRetry},
    {LM_TEXT("IDS_IGNORE"), localemgr::kCaptionIgnore},
    {LM_TEXT("IDS_YES"), localemgr::kCaptionYes},
    {LM_TEXT("IDS_NO"), localemgr::kCaptionNo},
    {LM_TEXT("IDS_HELP"), localemgr::kCaptionHelp},
    {LM_TEXT("IDS_CONTINUE"), localemgr::kCaptionContinue},
    {LM_TEXT("IDS_SKIP"), localemgr::kCaptionSkip},
    {LM_TEXT("IDS_SKIPALL"), localemgr::kCaptionSkipAll},
    {LM_TEXT("IDS_IGNOREALL"), localemgr::kCaptionIgnoreAll},
    {LM_TEXT("IDS_YESTOALL"), localemgr::kCaptionYesToAll},
    {LM_TEXT("IDS_NOTOALL"), localemgr::kCaptionNoToAll},
    {LM_TEXT("IDS_REPORT"), localemgr::kCaptionReport},
};

// Copies `text` into a caption slot, cut so that its NUL always fits; a cut never splits a
// surrogate pair.
void CopyCaption(LMChar (&slot)[localemgr::kMessageBoxTextLength], const LMChar* text) {
  const WStringView view = ViewOf(text);
  std::size_t length =
      std::min(view.size(), static_cast<std::size_t>(localemgr::kMessageBoxTextLength - 1));
  if (length < view.size() && IsHighSurrogate(view[length - 1])) --length;
  std::copy_n(view.data(), length, slot);
  std::fill(slot + length, slot + localemgr::kMessageBoxTextLength, LMChar(0));
}

// Fills the captions from the framework's locale manager service. The service is asked for
// directly, and given back also when a lookup throws.
void PrepareCaptions(IHostFramework* framework, MessageBoxParams& record) {
  record.captionFlag = 1;
  IBaseInterface* out = nullptr;
  if (!framework->GetPluginService(localemgr::kPluginGuid, localemgr::kLocaleMgrServiceId, &out) ||
      out == nullptr) {
    return;
  }
  const ReleaseOnExit release(out);
  auto* service = NarrowHostObject<ILocaleMgrService>(out);
  if (service == nullptr) return;
  for (const auto& source : kCaptionSources) {
    CopyCaption(record.captions[source.slot],
                service->GetString(source.id, kFrameModule.data(), nullptr));
  }
}

}  // namespace

int32_t ShowMessageBox(IHostFramework* framework, const LMChar* text, const LMChar* caption,
                       uint32_t style, MessageBoxParams* params) {
  WString executable;
  if (!platform::GetExecutablePath(executable)) return kMessageBoxNotShown;

  MessageBoxParams local{};
  MessageBoxParams* record = params;
  if (framework != nullptr) {
    if (record == nullptr) record = &local;
    PrepareCaptions(framework, *record);
  }

  const auto separator = executable.rfind(platform::kPathSeparator);
  if (separator == WString::npos) return kMessageBoxNotShown;
  WString libraryPath = executable.substr(0, separator + 1);
  libraryPath += kMessageBoxLibrary;

  platform::DynamicLibrary library;
  if (!library.Load(libraryPath.c_str())) return kMessageBoxNotShown;
  auto* entry = reinterpret_cast<XMessageBoxFunc>(library.FindEntry(kMessageBoxEntry));
  if (entry == nullptr) return kMessageBoxNotShown;  // unloaded by the destructor

  int32_t answer = kMessageBoxNotShown;
  bool entryFailed = false;
  try {
    answer = entry(nullptr, text, caption, style, record);
  } catch (...) {
    // The exception object may belong to the library: drop it before the library goes.
    entryFailed = true;
  }
  library.Unload();
  if (entryFailed) throw std::runtime_error("the message-box library failed");
  return answer;
}

}  // namespace lm
