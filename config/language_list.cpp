// The record set of the language list.
#include "config/language_list.h"

#include "support/constants.h"

namespace lm {

void CLanguageNameImpl::Release() { delete this; }

int32_t CLanguageNameImpl::GetErrorCode() { return 0; }

bool CLanguageNameImpl::MoveFirst() {
  cursor = 0;
  return !languageNames.empty();
}

// The bounds check keeps the cursor from passing the end: with two names, repeated calls move it
// 0, 1, 2, 2 and return true, false, false.
bool CLanguageNameImpl::MoveNext() {
  if (cursor < languageNames.size()) ++cursor;
  return cursor < languageNames.size();
}

const LMChar* CLanguageNameImpl::GetName() {
  return cursor < languageNames.size() ? languageNames[cursor].c_str() : kEmptyText;
}

// Growth may move the strings GetName points into, so LanguageCatalog adds every name before
// handing the set out.
void CLanguageNameImpl::AddLanguage(WStringView name) { languageNames.emplace_back(name); }

}  // namespace lm
