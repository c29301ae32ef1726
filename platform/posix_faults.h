// posix_faults.h: fault injection into the POSIX profile writer, for the durability tests.
//
// A profile write replaces the file through a temporary file: create, set its mode, write,
// flush, close, rename, flush the directory. A test installs a hook that is asked before each
// of these steps; when it answers true the step fails as the system call would (a write
// writes half of what is left first, then fails). A hook may also end the process, to leave
// the files as a crash at that point would. No hook is installed outside the tests.
#ifndef LOCALEMGR_PLATFORM_POSIX_FAULTS_H
#define LOCALEMGR_PLATFORM_POSIX_FAULTS_H

namespace lm::platform {

enum class FileStep { kCreate, kChmod, kWrite, kSync, kClose, kRename, kSyncDirectory };

using FileFaultHook = bool (*)(FileStep step);

// Installs `hook` (null removes it).
void SetFileFaultHook(FileFaultHook hook);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_POSIX_FAULTS_H
