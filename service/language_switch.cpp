// Switching the language.
#include "service/locale_mgr_impl.h"

namespace lm {

bool CLocaleMgrImpl::SetCurrentLanguage(const LMChar* /*displayName*/) { return false; }

}  // namespace lm
