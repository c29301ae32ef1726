#include "service/locale_mgr_impl.h"

#include "support/constants.h"

namespace lm {

namespace {
constexpr LMChar kEmptyText[] = LM_TEXT("");
constexpr WStringView kLanguageNameId = LM_TEXT("IDS_LANGUAGE_NAME");
constexpr WStringView kLayoutStyleId = LM_TEXT("IDS_LAYOUT_STYLE");
constexpr WStringView kRightToLeft = LM_TEXT("RTL");
}  // namespace

CLocaleMgrImpl::CLocaleMgrImpl() {
  // Settles currentLanguage (building languageCodes on the way) and loads the "XFramePlugin"
  // strings of that language. customizeSuffix is still empty here. Never throws; what a
  // failure leaves unsettled is settled by the next call that needs it.
  CLocaleMgrImpl::GetLanguageName();
  try {
    customizeSuffix = ComputeCustomizeSuffix();
  } catch (...) {
    // The object counts as constructed with whatever state was reached.
    customizeSuffixPending = true;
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

bool CLocaleMgrImpl::IsRightToLeft() {
  try {
    return WStringView(GetString(kLayoutStyleId.data(), kFrameModule.data(), nullptr)) ==
           kRightToLeft;
  } catch (...) {
    return false;
  }
}

}  // namespace lm
