// Language files: reading one file into the string tables.
#include "service/locale_mgr_impl.h"

namespace lm {

bool CLocaleMgrImpl::LoadLanguageFile(const WString& /*path*/) { return false; }

WString& CLocaleMgrImpl::ExpandEscapes(WString& text, const LMChar* /*sequence*/,
                                       const LMChar* /*replacement*/) {
  return text;
}

}  // namespace lm
