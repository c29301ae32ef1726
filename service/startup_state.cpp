// The start-up state: the steps of Settle, in the order they need one another.
#include "service/startup_state.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "config/language_config.h"
#include "support/constants.h"
#include "support/profile.h"

namespace lm {

namespace {

// Names the calling thread as the settler for as long as it holds the lock.
class SettlerScope {
 public:
  explicit SettlerScope(std::atomic<std::thread::id>& settler) noexcept : settler_(settler) {
    settler_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  ~SettlerScope() { settler_.store(std::thread::id(), std::memory_order_relaxed); }
  SettlerScope(const SettlerScope&) = delete;
  SettlerScope& operator=(const SettlerScope&) = delete;

 private:
  std::atomic<std::thread::id>& settler_;
};

}  // namespace

void StartupState::SettleSlowly(unsigned parts) {
  // Only this thread ever stores its own id there, so it reads back what it stored itself.
  if (settler_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    throw std::logic_error("start-up called back while it settles");
  }
  const MutexLock lock(mutex_);
  const SettlerScope settling(settler_);
  SettleLocked(parts);
}

void StartupState::SettleLocked(unsigned parts) {
  const unsigned settled = settled_.load(std::memory_order_relaxed);
  if ((settled & kSuffix) == 0) {
    suffix_ = host_.ComputeCustomizeSuffix();
    Publish(kSuffix);
  }
  const bool language = (parts & kLanguage) != 0 && (settled & kLanguage) == 0;
  if ((settled & kCatalog) == 0 && (language || (parts & kCatalog) != 0)) BuildCatalog();
  if (!language) return;
  WString code = ReadProfileString(kLanguageSection, kActiveKey, kRunInfoFile, paths_);
  if (code.empty()) code = kDefaultLanguage;
  language_ = catalog_.ChooseLanguage(std::move(code));
  Publish(kLanguage);
}

void StartupState::BuildCatalog() {
  std::string deviceName;
  std::string customizeName;
  host_.QueryDeviceNames(deviceName, customizeName);
  InstalledConfigSources sources(paths_);
  LanguageCodeSet allowedCodes;
  ReadLanguageConfig(sources, deviceName, customizeName, allowedCodes);
  // A display name is looked up as any other text of the file: with the suffix first.
  const WStringView suffix(suffix_);
  catalog_.BuildLanguageCodes(allowedCodes, [this, suffix](const WString& path) {
    return WString(
        ViewOf(strings_.LookUpString(kLanguageNameId.data(), nullptr, path.c_str(), {}, suffix)));
  });
  if (!catalog_.empty()) Publish(kCatalog);
}

void StartupState::SwitchLanguage(const WString& code) {
  WString copy = code;
  const MutexLock lock(mutex_);
  language_.swap(copy);
  Publish(kLanguage);
}

}  // namespace lm
