// posix_files.h: the POSIX layer's file reading, durable replacement and profile writing, with
// the system calls that replace a file behind an interface. platform_posix.cpp answers the
// platform interface with them over the system's own calls (SystemFileCalls); a durability test
// passes a wrapper of those calls that fails a step, or ends the process at one, or plants a
// file at a temporary name first, as another process could. No global state: each call names
// the calls it makes.
//
// Every failure is an Error made by PosixError from errno, with the step and the path as its
// context ("write /x/.RunInfo.ini.k3j9a0bc.tmp").
#ifndef LOCALEMGR_PLATFORM_POSIX_FILES_H
#define LOCALEMGR_PLATFORM_POSIX_FILES_H

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace lm::platform {

// The Error for errno `code` after trying `context`: its kind, the code, and the system's
// message.
Error PosixError(std::string context, int code);

// The system calls a replacement makes, in its order: create the temporary file, set its mode
// (an existing file's only), write (as often as it takes), flush, close, rename, flush the
// folder. Each answers as the system call does, errno set on failure.
class FileCalls {
 public:
  virtual ~FileCalls() = default;
  // open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode)
  virtual int Create(const char* path, mode_t mode) const;
  virtual int Chmod(int fd, mode_t mode) const;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) const;
  virtual int Sync(int fd) const;
  virtual int Close(int fd) const;
  virtual int Rename(const char* from, const char* to) const;
  // Opens the folder and flushes it; its result is not looked at (see ReplaceFileDurably).
  virtual void SyncDirectory(const char* path) const;
};

// The calls as the system makes them.
const FileCalls& SystemFileCalls();

// ReadWholeFile by a UTF-8 path.
bool ReadFileBytes(const std::string& path, std::string& bytes, Error& error);

// Opens the regular file at a UTF-8 path to read it, its status into `info`: the descriptor,
// or -1 with `error` saying why (`verb`, "map" or "read", names what was asked in it).
int OpenToRead(const std::string& path, const char* verb, struct stat& info, Error& error);

// MappedFile::Open by a UTF-8 path: the view (null for an empty file), its size and the
// file's modification time in nanoseconds since the epoch. UnmapFileBytes undoes it.
bool MapFileBytes(const std::string& path, const void*& view, std::size_t& size,
                  std::int64_t& modified, Error& error);
void UnmapFileBytes(const void* view, std::size_t size) noexcept;

// ReplaceFileDurably by a UTF-8 path, through `calls`.
bool ReplaceFileWith(const FileCalls& calls, const std::string& path, std::string_view bytes,
                     Error& error);

// WriteProfileValue by UTF-8 names and path, the file replaced through `calls`.
bool WriteProfileWith(const FileCalls& calls, const std::string& path, std::string_view section,
                      std::string_view key, std::string_view value, Error& error);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_POSIX_FILES_H
