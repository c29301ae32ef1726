// The configuration that narrows the languages offered.
#include "service/locale_mgr_impl.h"

namespace lm {

void CLocaleMgrImpl::ReadLanguageConfig(LanguageCodeSet& allowedCodes) { allowedCodes.clear(); }

WString CLocaleMgrImpl::LookupShortCode(const WString& /*languageName*/) { return WString(); }

}  // namespace lm
