// Switching the language.
#include "service/language_switch.h"

#include <cstdint>

#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleMgrIds.h"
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

}  // namespace

SwitchOutcome LanguageSwitch::Decide(const WString& code, WStringView previous) const {
  if (code != kConfirmedLanguage && previous != kConfirmedLanguage) {
    return SwitchOutcome::kImmediate;
  }
  const WString caption = host_.GetServiceString(kPromptCaptionId, kOwnModule.data(), nullptr);
  const WString message = host_.GetServiceString(kPromptMessageId, kOwnModule.data(), nullptr);
  if (ShowMessageBox(host_.Framework(), message.c_str(), caption.c_str(), kQuestionStyle,
                     nullptr) != kAnswerOk) {
    return SwitchOutcome::kImmediate;
  }
  // Deferred: only the stored choice changes. Nothing to announce when it was not stored.
  if (!WriteProfileString(kLanguageSection, kActiveKey, code, kRunInfoFile, paths_)) {
    return SwitchOutcome::kNotStored;
  }
  if (auto* notifier = host_.QueryNotifier()) {
    const ReleaseOnExit release(notifier);
    notifier->NotifyTopicEx(localemgr::kLanguageTopic, localemgr::kTopicCodeDeferred, 0, 0);
  }
  return SwitchOutcome::kDeferred;
}

void LanguageSwitch::Announce(const WString& code, ILocaleMgrService& service) const {
  WriteProfileString(kLanguageSection, kActiveKey, code, kRunInfoFile, paths_);
  INotifyService* notifier = nullptr;
  try {
    notifier = host_.QueryNotifier();
    if (notifier != nullptr) {
      const int32_t layout = service.IsRightToLeft() ? localemgr::kLayoutRightToLeft : 0;
      notifier->NotifyTopic(localemgr::kLanguageTopic, localemgr::kTopicCodeSwitched, layout, 0);
      notifier->NotifyAll(localemgr::kNotifyAllKindSwitched, layout, 0, 0);
    }
  } catch (...) {
    // The switch is done; a failing host does not undo it.
  }
  ReleaseHostObject(notifier);
}

}  // namespace lm
