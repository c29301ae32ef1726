// startup_state.h: what the service settles when it starts, as one state: the customisation
// suffix, the language catalog and the current language.
//
// One function, Settle, settles them under one lock, each once and in this order: the suffix
// (the host's customisation), then the catalog (its display names are read with the suffix,
// as every later lookup of them is), then the current language (the stored choice, validated
// against the catalog). Nothing it calls comes back into the service: the catalog reads its
// display names from the string cache itself, and the host is asked through the host link.
// A step that fails (exhausted memory, a throwing multi-device manager; a host's other failures
// are missing services, host_link.h) leaves itself and every later step unsettled, for the next
// call to settle. A
// catalog that finds no language is not settled either: every call that needs it builds it
// again, and the current language is then kept as stored, unvalidated.
//
// The state refers to the install paths, the host link and the string cache its owner keeps,
// which must outlive it; it owns the catalog.
//
// Threads: Settle may run on any number of threads at once. Each part is published by its bit
// of one atomic once settled, and from then on read without the lock by any thread; it
// changes again only in SwitchLanguage, which needs that nothing else runs. The host is asked
// with the lock held: a host that calls the service back from inside that question, on the
// same thread, is refused (Settle throws) instead of waiting for itself.
#ifndef LOCALEMGR_SERVICE_STARTUP_STATE_H
#define LOCALEMGR_SERVICE_STARTUP_STATE_H

#include <atomic>
#include <thread>

#include "config/language_catalog.h"
#include "platform/wstring.h"
#include "resources/string_cache.h"
#include "service/host_link.h"
#include "support/mutex.h"
#include "support/paths.h"
#include "support/thread_annotations.h"

namespace lm {

class StartupState {
 public:
  // The parts, as bits of a set. Each needs the ones before it, which Settle settles first.
  enum Part : unsigned {
    kSuffix = 1u,
    kCatalog = 2u,
    kLanguage = 4u,
  };
  // What a lookup needs: the suffix and the language (the latter needed the catalog once).
  static constexpr unsigned kForLookups = kSuffix | kLanguage;
  // What the language list needs: the suffix and a catalog with a language in it.
  static constexpr unsigned kForList = kSuffix | kCatalog;

  StartupState(const InstallPaths& paths, const HostLink& host, StringCache& strings) noexcept
      : paths_(paths), host_(host), strings_(strings), catalog_(paths) {}
  StartupState(const StartupState&) = delete;
  StartupState& operator=(const StartupState&) = delete;

  // Settles every part of `parts` that is not settled yet, and what they need first; returns
  // at once when all of them are. Throws std::bad_alloc and what the host's multi-device
  // manager throws, leaving the parts of the failed step on unsettled, and std::logic_error when
  // called on a thread that is settling already (from inside the host's answer to one of its
  // questions).
  void Settle(unsigned parts) LM_EXCLUDES(mutex_) {
    if (!Settled(parts)) SettleSlowly(parts);
  }

  // The settled parts, for any thread, as Settle left them; before a part is settled its
  // suffix or language is empty and its catalog null. A language not empty views the state's
  // own string, NUL-terminated, until the next SwitchLanguage. They take no lock: a part is
  // written before its bit is published (under the lock) or while nothing else runs
  // (SwitchLanguage), and read only once its bit is seen.
  WStringView Suffix() const noexcept LM_NO_THREAD_SAFETY_ANALYSIS {
    return Settled(kSuffix) ? WStringView(suffix_) : WStringView();
  }
  WStringView Language() const noexcept LM_NO_THREAD_SAFETY_ANALYSIS {
    return Settled(kLanguage) ? WStringView(language_) : WStringView();
  }
  const LanguageCatalog* Catalog() const noexcept LM_NO_THREAD_SAFETY_ANALYSIS {
    return Settled(kCatalog) ? &catalog_ : nullptr;
  }

  // An immediate switch: `code` becomes the current language. Only while nothing else runs.
  // Throws std::bad_alloc, leaving the language as it was.
  void SwitchLanguage(const WString& code) LM_EXCLUDES(mutex_);

 private:
  bool Settled(unsigned parts) const noexcept {
    return (settled_.load(std::memory_order_acquire) & parts) == parts;
  }
  // Settle once something is left: takes the lock.
  void SettleSlowly(unsigned parts) LM_EXCLUDES(mutex_);
  void SettleLocked(unsigned parts) LM_REQUIRES(mutex_);
  void BuildCatalog() LM_REQUIRES(mutex_);
  // Makes `part` visible to readers: everything written before is seen by a thread that finds
  // its bit.
  void Publish(unsigned part) LM_REQUIRES(mutex_) {
    settled_.fetch_or(part, std::memory_order_release);
  }

  const InstallPaths& paths_;
  const HostLink& host_;
  StringCache& strings_;

  Mutex mutex_;
  std::atomic<unsigned> settled_{0};  // the parts settled
  // The thread settling now, the lock held; the default id when none is.
  std::atomic<std::thread::id> settler_{};
  WString suffix_ LM_GUARDED_BY(mutex_);
  LanguageCatalog catalog_ LM_GUARDED_BY(mutex_);
  WString language_ LM_GUARDED_BY(mutex_);
};

}  // namespace lm

#endif  // LOCALEMGR_SERVICE_STARTUP_STATE_H
