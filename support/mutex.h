// mutex.h: the library's lock, a std::mutex that Clang's thread-safety analysis knows
// (support/thread_annotations.h), and the guard that holds it for a scope.
//
// Not recursive: a thread that takes a Mutex it holds waits for itself for ever. Code that may
// be called back while it holds one says where (and keeps the callback from taking it).
// Lock throws what std::mutex::lock throws (std::system_error).
#ifndef LOCALEMGR_SUPPORT_MUTEX_H
#define LOCALEMGR_SUPPORT_MUTEX_H

#include <mutex>

#include "support/thread_annotations.h"

namespace lm {

class LM_CAPABILITY("mutex") Mutex {
 public:
  Mutex() noexcept = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock() LM_ACQUIRE() { mutex_.lock(); }
  void Unlock() LM_RELEASE() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

// Holds `mutex` from its construction to the end of its scope.
class LM_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) LM_ACQUIRE(mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() LM_RELEASE() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_MUTEX_H
