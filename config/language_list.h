// language_list.h: the record set GetLanguageList hands out.
//
// Holds copies of the display names in the order they were added and a cursor over them. The
// caller owns it and gives it back with Release exactly once; a text returned by GetName stays
// valid until then. A new record set starts with its cursor on the first name, as if MoveFirst
// had been called.
#ifndef LOCALEMGR_CONFIG_LANGUAGE_LIST_H
#define LOCALEMGR_CONFIG_LANGUAGE_LIST_H

#include <cstddef>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "platform/wstring.h"

namespace lm {

class CLanguageNameImpl final : public ILanguageName {
 public:
  CLanguageNameImpl() = default;
  CLanguageNameImpl(const CLanguageNameImpl&) = delete;
  CLanguageNameImpl& operator=(const CLanguageNameImpl&) = delete;

  // IBaseInterface
  void Release() override;          // destroys the record set
  int32_t GetErrorCode() override;  // always 0

  // IRecordSet
  bool MoveFirst() override;  // true when the set has a name
  bool MoveNext() override;   // true while the cursor stands on a name; stays on the end

  // ILanguageName
  const LMChar* GetName() override;  // the name at the cursor; empty on the end, never null

  // Appends a copy of `name`; throws std::bad_alloc (the caller then gives the set back: a set
  // missing a name is never handed out).
  void AddLanguage(WStringView name);

 private:
  ~CLanguageNameImpl() = default;  // only Release destroys

  std::vector<WString> languageNames;
  std::size_t cursor = 0;  // index into languageNames; languageNames.size() is the end
};

}  // namespace lm

#endif  // LOCALEMGR_CONFIG_LANGUAGE_LIST_H
