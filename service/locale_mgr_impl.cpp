// The locale manager service: each operation is its failure guard and a few calls on the
// components.
#include "service/locale_mgr_impl.h"

#include <string>
#include <utility>

#include "config/language_config.h"
#include "service/locale_service.h"
#include "support/constants.h"
#include "support/profile.h"

namespace lm {

namespace {
constexpr WStringView kLayoutStyleId = LM_TEXT("IDS_LAYOUT_STYLE");
constexpr WStringView kRightToLeft = LM_TEXT("RTL");
}  // namespace

std::unique_ptr<ILocaleMgrService> CreateLocaleService(InstallPaths paths,
                                                       IHostFramework* const& framework) {
  return std::make_unique<CLocaleMgrImpl>(std::move(paths), framework);
}

CLocaleMgrImpl::CLocaleMgrImpl(InstallPaths installPaths, IHostFramework* const& framework)
    : paths(std::move(installPaths)),
      host(framework),
      strings(paths),
      catalog(paths),
      languageSwitch(paths, host) {
  // Settles currentLanguage (building the catalog on the way) and loads the "XFramePlugin"
  // strings of that language. customizeSuffix is still empty here. Never throws; what a
  // failure leaves unsettled is settled by the next call that needs it.
  CLocaleMgrImpl::GetLanguageName();
  try {
    customizeSuffix = host.ComputeCustomizeSuffix();
  } catch (...) {
    // The object counts as constructed with whatever state was reached.
    customizeSuffixPending.store(true, std::memory_order_relaxed);
  }
}

CLocaleMgrImpl::~CLocaleMgrImpl() = default;

void CLocaleMgrImpl::Release() {}

int32_t CLocaleMgrImpl::GetErrorCode() { return 0; }

const LMChar* CLocaleMgrImpl::GetLanguageName() {
  try {
    SettleCurrentLanguage();
    return LookUpString(kLanguageNameId.data(), kFrameModule.data(), nullptr);
  } catch (...) {
    return kEmptyText;
  }
}

const LMChar* CLocaleMgrImpl::GetCurrentLanguage() {
  try {
    SettleCurrentLanguage();
    return languageSettled.load(std::memory_order_acquire) ? currentLanguage.c_str() : kEmptyText;
  } catch (...) {
    return kEmptyText;
  }
}

ILanguageName* CLocaleMgrImpl::GetLanguageList() {
  try {
    BuildLanguageCodes();
    return catalog.GetLanguageList();
  } catch (...) {
    return nullptr;
  }
}

const LMChar* CLocaleMgrImpl::GetString(const LMChar* id, const LMChar* module,
                                        const LMChar* file) {
  try {
    return LookUpString(id, module, file);
  } catch (...) {
    return kEmptyText;
  }
}

bool CLocaleMgrImpl::IsRightToLeft() {
  try {
    return WStringView(GetString(kLayoutStyleId.data(), kFrameModule.data(), nullptr)) ==
           kRightToLeft;
  } catch (...) {
    return false;
  }
}

bool CLocaleMgrImpl::SetCurrentLanguage(const LMChar* displayName) {
  if (displayName == nullptr) return false;
  try {
    // Settling the language (when not done yet) builds the catalog.
    const WString previous(ViewOf(GetCurrentLanguage()));
    const WString* found = catalog.CodeOf(WStringView(displayName));
    // Refused before any question: answered OK, the question would store an empty code.
    if (found == nullptr) return false;
    const WString code = *found;
    switch (languageSwitch.Decide(code, previous)) {
      case SwitchOutcome::kDeferred:
        return true;
      case SwitchOutcome::kNotStored:
        return false;
      case SwitchOutcome::kImmediate:
        break;
    }
    // Immediate: every lookup from now on reads the new language's files.
    currentLanguage = code;
    languageSettled.store(true, std::memory_order_relaxed);
    strings.Clear();
    languageSwitch.Announce(currentLanguage, *this);
    return true;
  } catch (...) {
    return false;
  }
}

void CLocaleMgrImpl::SettleCurrentLanguage() {
  if (languageSettled.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(settling);
  SettleLocked();
}

void CLocaleMgrImpl::SettleLocked() {
  if (languageSettled.load(std::memory_order_relaxed)) return;
  WString code = ReadProfileString(kLanguageSection, kActiveKey, kRunInfoFile, paths);
  if (code.empty()) code = kDefaultLanguage;
  // Validated against the languages actually available.
  BuildLocked();
  WString chosen = catalog.ChooseLanguage(std::move(code));
  currentLanguage.swap(chosen);
  languageSettled.store(!currentLanguage.empty(), std::memory_order_release);
}

void CLocaleMgrImpl::BuildLanguageCodes() {
  if (catalogBuilt.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(settling);
  BuildLocked();
}

void CLocaleMgrImpl::BuildLocked() {
  if (!catalog.empty()) return;
  std::string deviceName;
  std::string customizeName;
  host.QueryDeviceNames(deviceName, customizeName);
  InstalledConfigSources sources(paths);
  LanguageCodeSet allowedCodes;
  ReadLanguageConfig(sources, deviceName, customizeName, allowedCodes);
  catalog.BuildLanguageCodes(allowedCodes, [this](const WString& path) {
    return WString(ViewOf(LookUpString(kLanguageNameId.data(), nullptr, path.c_str())));
  });
  catalogBuilt.store(!catalog.empty(), std::memory_order_release);
}

const LMChar* CLocaleMgrImpl::LookUpString(const LMChar* id, const LMChar* module,
                                           const LMChar* file) {
  if (customizeSuffixPending.load(std::memory_order_acquire)) {
    // Nothing to look up: no suffix needed.
    if (id == nullptr || (module == nullptr && file == nullptr)) {
      return strings.LookUpString(id, module, file, WStringView(), WStringView());
    }
    // The constructor could not compute the suffix.
    const std::lock_guard<std::mutex> lock(settling);
    if (customizeSuffixPending.load(std::memory_order_relaxed)) {
      customizeSuffix = host.ComputeCustomizeSuffix();
      customizeSuffixPending.store(false, std::memory_order_release);
    }
  }
  return strings.LookUpString(id, module, file, LookupLanguage(), customizeSuffix);
}

}  // namespace lm
