// Lock uses the thread-safety analysis must refuse, planted one at a time (PLANTED = 1, 2, 3),
// and the same code with the lock held as it should be (PLANTED = 0), which must compile: the
// clang build's proof that the annotations of support/mutex.h reach the analysis. Compiled
// only, never linked.
#include "support/mutex.h"
#include "support/thread_annotations.h"

namespace planted {

class Counter {
 public:
  int Read() LM_EXCLUDES(mutex_) {
#if PLANTED == 1  // a guarded member read without its lock
    return value_;
#else
    const lm::MutexLock lock(mutex_);
    return value_;
#endif
  }
  void Add() LM_EXCLUDES(mutex_) {
#if PLANTED == 2  // a function that needs the lock, called without it
    AddLocked();
#else
    const lm::MutexLock lock(mutex_);
    AddLocked();
#endif
  }
  void AddTwice() LM_EXCLUDES(mutex_) {
    const lm::MutexLock lock(mutex_);
    AddLocked();
#if PLANTED == 3  // a call back into a function that takes the lock itself
    Add();
#else
    AddLocked();
#endif
  }

 private:
  void AddLocked() LM_REQUIRES(mutex_) { ++value_; }

  lm::Mutex mutex_;
  int value_ LM_GUARDED_BY(mutex_) = 0;
};

}  // namespace planted

int PlantedUse() {
  planted::Counter counter;
  counter.Add();
  counter.AddTwice();
  return counter.Read();
}
