// String lookup by id, for a module or an explicit language file.
#include "service/locale_mgr_impl.h"

namespace lm {

namespace {
constexpr LMChar kEmptyText[] = LM_TEXT("");
}  // namespace

const LMChar* CLocaleMgrImpl::GetString(const LMChar* /*id*/, const LMChar* /*module*/,
                                        const LMChar* /*file*/) {
  return kEmptyText;
}

}  // namespace lm
