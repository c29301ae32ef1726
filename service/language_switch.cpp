// Switching the language.
//
// A switch into or out of "_ar-kw" asks the user first; when the user answers OK only the
// stored choice changes (it takes effect when the service is next created). Every other switch,
// and every other answer, switches the running service at once.
#include <cstdint>

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleMgrIds.h"
#include "plugin/host_services.h"
#include "service/locale_mgr_impl.h"
#include "service/message_box.h"
#include "support/constants.h"
#include "support/profile.h"

namespace lm {

namespace {

// The one language whose entry or exit is confirmed by the user.
constexpr WStringView kConfirmedLanguage = LM_TEXT("_ar-kw");
constexpr LMChar kPromptCaptionId[] = LM_TEXT("IDS_STR_PROMPT");
constexpr LMChar kPromptMessageId[] = LM_TEXT("IDS_CHANGE_LANGUAGE");
constexpr uint32_t kQuestionStyle = 0x21;  // MB_OKCANCEL | MB_ICONQUESTION
constexpr int32_t kAnswerOk = 1;

// The text of `id` from the locale manager service that the host hands out (normally this very
// object), so that a host may stand in its own; empty when there is none or anything fails.
WString GetServiceString(const LMChar* id, const LMChar* module, IHostFramework* framework,
                         const LMChar* file) {
  if (framework == nullptr) return WString();
  try {
    auto* service = QueryHostService<ILocaleMgrService>(localemgr::kPluginGuid,
                                                        localemgr::kLocaleMgrServiceId, framework);
    if (service == nullptr) return WString();
    const ReleaseOnExit release(service);
    return WString(ViewOf(service->GetString(id, module, file)));
  } catch (...) {
    return WString();
  }
}

INotifyService* QueryNotifier() {
  return QueryHostService<INotifyService>(localemgr::kNotifyServiceGuid,
                                          localemgr::kNotifyServiceId, hostFramework);
}

}  // namespace

bool CLocaleMgrImpl::SetCurrentLanguage(const LMChar* displayName) {
  if (displayName == nullptr) return false;
  try {
    // Settling the language (when not done yet) builds languageCodes.
    const WString previous(ViewOf(GetCurrentLanguage()));
    const auto found = languageCodes.find(WStringView(displayName));
    if (found == languageCodes.end()) {
      // Refused before any question: answered OK, the question would store an empty code.
      return false;
    }
    const WString code = found->second;

    if (code == kConfirmedLanguage || previous == kConfirmedLanguage) {
      const WString caption =
          GetServiceString(kPromptCaptionId, kOwnModule.data(), hostFramework, nullptr);
      const WString message =
          GetServiceString(kPromptMessageId, kOwnModule.data(), hostFramework, nullptr);
      if (ShowMessageBox(hostFramework, message.c_str(), caption.c_str(), kQuestionStyle,
                         nullptr) == kAnswerOk) {
        // Deferred: only the stored choice changes. Nothing to announce when it was not stored.
        if (!WriteProfileString(kLanguageSection, kActiveKey, code, kRunInfoFile)) return false;
        if (auto* notifier = QueryNotifier()) {
          const ReleaseOnExit release(notifier);
          notifier->NotifyTopicEx(localemgr::kLanguageTopic, localemgr::kTopicCodeDeferred, 0, 0);
        }
        return true;
      }
    }

    // Immediate: every lookup from now on reads the new language's files.
    currentLanguage = code;
    stringTables.Clear();
    WriteProfileString(kLanguageSection, kActiveKey, currentLanguage, kRunInfoFile);
    INotifyService* notifier = nullptr;
    try {
      notifier = QueryNotifier();
      if (notifier != nullptr) {
        const int32_t layout = IsRightToLeft() ? localemgr::kLayoutRightToLeft : 0;
        notifier->NotifyTopic(localemgr::kLanguageTopic, localemgr::kTopicCodeSwitched, layout, 0);
        notifier->NotifyAll(localemgr::kNotifyAllKindSwitched, layout, 0, 0);
      }
    } catch (...) {
      // The switch is done; a failing host does not undo it.
    }
    ReleaseHostObject(notifier);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace lm
