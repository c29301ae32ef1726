// The language list record set.
#include "service/locale_mgr_impl.h"

namespace lm {

ILanguageName* CLocaleMgrImpl::GetLanguageList() { return nullptr; }

std::vector<WString> CLocaleMgrImpl::FindLanguageFiles(const LMChar* /*moduleName*/) { return {}; }

}  // namespace lm
