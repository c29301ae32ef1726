// posix_faults.h: fault injection into the POSIX file replacement (ReplaceFileDurably, which the
// profile writer uses too), for the durability tests.
//
// A replacement goes through a temporary file: create, set its mode (an existing file's only),
// write, flush, close, rename, flush the directory. A test installs a hook that is asked before
// each of these steps; when it answers true the step fails as the system call would, errno set
// (ENOSPC for a write, which writes half of what is left first, EIO for the others). A hook
// may also end the process, to leave the files as a crash at that point would. A second hook
// is told each temporary name just before the file is created, so that a test can plant a
// file or link there first, as another process could. No hook is installed outside the tests.
#ifndef LOCALEMGR_PLATFORM_POSIX_FAULTS_H
#define LOCALEMGR_PLATFORM_POSIX_FAULTS_H

namespace lm::platform {

enum class FileStep { kCreate, kChmod, kWrite, kSync, kClose, kRename, kSyncDirectory };

using FileFaultHook = bool (*)(FileStep step);

// Installs `hook` (null removes it).
void SetFileFaultHook(FileFaultHook hook);

using TemporaryNameHook = void (*)(const char* path);

// Installs `hook` (null removes it).
void SetTemporaryNameHook(TemporaryNameHook hook);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_POSIX_FAULTS_H
