// language_switch.h: switching the language, the one decision the user may be asked about.
//
// A switch into or out of "_ar-kw" asks the user first; when the user answers OK only the
// stored choice changes (it takes effect when the service is next created). Every other switch,
// and every other answer, switches the running service at once: its owner makes the new
// language current and then lets the switch store and announce it.
//
// The switch refers to the install paths and the host link its owner keeps. Not thread-safe.
#ifndef LOCALEMGR_SERVICE_LANGUAGE_SWITCH_H
#define LOCALEMGR_SERVICE_LANGUAGE_SWITCH_H

#include "LocaleMgr/ILocaleMgrService.h"
#include "platform/wstring.h"
#include "service/host_link.h"
#include "support/paths.h"

namespace lm {

// What a switch came to.
enum class SwitchOutcome {
  kDeferred,   // the user confirmed: the choice is stored and announced, the service unchanged
  kNotStored,  // the user confirmed, but the choice could not be stored: nothing changed
  kImmediate,  // the running service is to switch now (then Announce)
};

class LanguageSwitch {
 public:
  LanguageSwitch(const InstallPaths& paths, const HostLink& host) noexcept
      : paths_(paths), host_(host) {}
  LanguageSwitch(const LanguageSwitch&) = delete;
  LanguageSwitch& operator=(const LanguageSwitch&) = delete;

  // Asks the user when the switch from `previous` to `code` enters or leaves "_ar-kw"; a
  // confirmed switch is stored and announced as deferred. Throws what the message box throws
  // and exhausted memory.
  SwitchOutcome Decide(const WString& code, WStringView previous) const;

  // After an immediate switch to `code`: stores it (a failure is ignored) and announces it with
  // the layout `service` now has. A failing host does not undo the switch: its failures are
  // dropped. Throws std::bad_alloc from storing.
  void Announce(const WString& code, ILocaleMgrService& service) const;

 private:
  const InstallPaths& paths_;
  const HostLink& host_;
};

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_LANGUAGE_SWITCH_H
