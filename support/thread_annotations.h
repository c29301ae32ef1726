// thread_annotations.h: Clang's thread-safety attributes, for the compiler to check who holds
// which lock.
//
// A member a lock guards says so (LM_GUARDED_BY), a function that needs the lock held says so
// (LM_REQUIRES), one that takes it itself says that the caller must not hold it (LM_EXCLUDES),
// and the lock type marks what acquires and releases it (support/mutex.h). Clang's
// -Wthread-safety (the clang preset) checks every use against them; GCC and MSVC do not know
// the attributes, and there the macros expand to nothing.
//
// LM_NO_THREAD_SAFETY_ANALYSIS marks a function the analysis cannot follow: a read without the
// lock that something other than the lock makes safe (an atomic flag published after the
// write). Each use says next to it what that is.
#ifndef LOCALEMGR_SUPPORT_THREAD_ANNOTATIONS_H
#define LOCALEMGR_SUPPORT_THREAD_ANNOTATIONS_H

#if defined(__clang__)
#define LM_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define LM_THREAD_ANNOTATION(x)
#endif

#define LM_CAPABILITY(name) LM_THREAD_ANNOTATION(capability(name))
#define LM_SCOPED_CAPABILITY LM_THREAD_ANNOTATION(scoped_lockable)
#define LM_GUARDED_BY(lock) LM_THREAD_ANNOTATION(guarded_by(lock))
#define LM_PT_GUARDED_BY(lock) LM_THREAD_ANNOTATION(pt_guarded_by(lock))
#define LM_REQUIRES(...) LM_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define LM_EXCLUDES(...) LM_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define LM_ACQUIRE(...) LM_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define LM_RELEASE(...) LM_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define LM_NO_THREAD_SAFETY_ANALYSIS LM_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif  // LOCALEMGR_SUPPORT_THREAD_ANNOTATIONS_H
