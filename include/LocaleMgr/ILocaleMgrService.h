// ILocaleMgrService.h: the locale manager service and its language list. Implemented by the
// library.
//
// The service (id 16452) is owned by the plug-in object; its Release does nothing. Texts it
// returns stay owned by the service: copy them before the next call that may change them (a
// language switch invalidates every text handed out before it). A record set returned by
// GetLanguageList belongs to the caller, who gives it back with Release exactly once.
// No operation throws; failures are an empty text, null or false.
//
// Threads: GetString, GetLanguageName, GetCurrentLanguage, IsRightToLeft and GetLanguageList
// may be called from any number of threads at once, and a text one of them returns may be read
// on any thread until the next switch. A record set is used by one thread at a time (each may
// have its own). SetCurrentLanguage, and the plug-in's Initialize and Release, need that no
// other call of the service runs meanwhile: a switch invalidates every text handed out before
// it, and Release destroys the service.
#ifndef LOCALEMGR_ILOCALEMGRSERVICE_H
#define LOCALEMGR_ILOCALEMGRSERVICE_H

#include <cstdint>

#include "IBaseInterface.h"
#include "LocaleTypes.h"

// A cursor over a list. Place it with MoveFirst before using MoveNext.
class IRecordSet : public IBaseInterface {
 public:
  virtual bool MoveFirst() = 0;  // slot 2: true when the set has an element
  virtual bool MoveNext() = 0;   // slot 3: true while the cursor stands on an element
};

// The languages a user can choose, by display name.
class ILanguageName : public IRecordSet {
 public:
  // Slot 4: the display name at the cursor; an empty text past the end (never null). Valid
  // until Release.
  virtual const LMChar* GetName() = 0;
};

class ILocaleMgrService : public IBaseInterface {
 public:
  // Slot 2: switches to the language with this display name (one entry of the language list).
  virtual bool SetCurrentLanguage(const LMChar* displayName) = 0;
  // Slot 3: display name of the current language.
  virtual const LMChar* GetLanguageName() = 0;
  // Slot 4: the current language code, such as "_en-us".
  virtual const LMChar* GetCurrentLanguage() = 0;
  // Slot 5: a new record set of the available languages, or null when there is none.
  virtual ILanguageName* GetLanguageList() = 0;
  // Slot 6: the text of a string id, from the module's language file of the current language
  // or from an explicitly named file (which then decides alone). Empty when nothing is found.
  virtual const LMChar* GetString(const LMChar* id, const LMChar* module, const LMChar* file) = 0;
  // Slot 7: true when the current language is laid out right to left.
  virtual bool IsRightToLeft() = 0;
  // Slots 8 and 9: only the library itself destroys the service.
  virtual ~ILocaleMgrService() {}
};

#endif  // LOCALEMGR_ILOCALEMGRSERVICE_H
