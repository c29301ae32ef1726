// The locale manager service: each operation is its failure guard and a few calls on the
// components.
#include "service/locale_mgr_impl.h"

#include <utility>

#include "service/locale_service.h"
#include "support/constants.h"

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
      startup(paths, host, strings),
      languageSwitch(paths, host) {
  // Never throws; what a failure leaves unsettled is settled by the next call that needs it.
  CLocaleMgrImpl::GetLanguageName();
}

CLocaleMgrImpl::~CLocaleMgrImpl() = default;

void CLocaleMgrImpl::Release() {}

int32_t CLocaleMgrImpl::GetErrorCode() { return 0; }

const LMChar* CLocaleMgrImpl::GetLanguageName() {
  try {
    startup.Settle(StartupState::kForLookups);
    return strings.LookUpString(kLanguageNameId.data(), kFrameModule.data(), nullptr,
                                startup.Language(), startup.Suffix());
  } catch (...) {
    return kEmptyText;
  }
}

const LMChar* CLocaleMgrImpl::GetCurrentLanguage() {
  try {
    startup.Settle(StartupState::kForLookups);
    const WStringView language = startup.Language();
    return language.empty() ? kEmptyText : language.data();
  } catch (...) {
    return kEmptyText;
  }
}

ILanguageName* CLocaleMgrImpl::GetLanguageList() {
  try {
    startup.Settle(StartupState::kForList);
    const LanguageCatalog* catalog = startup.Catalog();
    return catalog != nullptr ? catalog->GetLanguageList() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

const LMChar* CLocaleMgrImpl::GetString(const LMChar* id, const LMChar* module,
                                        const LMChar* file) {
  try {
    // Nothing to look up: nothing to settle either.
    if (id == nullptr || (module == nullptr && file == nullptr)) return kEmptyText;
    startup.Settle(StartupState::kForLookups);
    return strings.LookUpString(id, module, file, startup.Language(), startup.Suffix());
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
    startup.Settle(StartupState::kForLookups);
    const WString previous(startup.Language());
    // No catalog: no language is available, and every name is refused.
    const LanguageCatalog* catalog = startup.Catalog();
    const WString* found = catalog != nullptr ? catalog->CodeOf(WStringView(displayName)) : nullptr;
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
    startup.SwitchLanguage(code);
    strings.Clear();
    languageSwitch.Announce(code, *this);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace lm
