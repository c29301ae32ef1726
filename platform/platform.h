// platform.h: the operating-system layer, one small interface for everything the library
// needs of the platform. platform_win32.cpp implements it with the Win32 API and
// platform_posix.cpp with POSIX; CMake compiles exactly one of them. Nothing above this layer
// includes <windows.h> or a POSIX header.
//
// Results are the Windows ones on both platforms: the POSIX file gives the same answers as the
// Win32 operation it replaces (see the notes on each function). No function throws anything
// but std::bad_alloc; failures are false or an empty result. The file operations also say why
// they failed, in an Error, for callers that report it (the tools); the library decides by the
// false alone.
#ifndef LOCALEMGR_PLATFORM_PLATFORM_H
#define LOCALEMGR_PLATFORM_PLATFORM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wstring.h"

namespace lm::platform {

#if defined(_WIN32)
inline constexpr LMChar kPathSeparator = LM_TEXT('\\');
#else
inline constexpr LMChar kPathSeparator = LM_TEXT('/');
#endif

// Size of the buffers the Windows operations fill, terminating NUL included.
inline constexpr std::size_t kMaxPath = 260;

// Code pages the library converts with.
inline constexpr unsigned kAnsiCodePage = 0;
inline constexpr unsigned kUtf8CodePage = 65001;

// Why a file operation failed. Each platform file makes it from its system's code in one place
// (PosixError from errno, WindowsError from GetLastError()), so that a kind means the same on
// both.
struct Error {
  enum class Kind {
    kNone,              // no failure
    kNotFound,          // the file, or a folder on its path, does not exist
    kPermissionDenied,  // the system refused the access (a read-only file written, too)
    kIsDirectory,       // a folder where a file was expected
    kNotRegularFile,    // a device, pipe or socket where a file was expected
    kInvalidData,       // a path, name or value the operation cannot take
    kOther,             // anything else: see code and message
  };
  Kind kind = Kind::kNone;
  long code = 0;        // errno or GetLastError(); 0 when the layer itself refused
  std::string context;  // what was tried on what, in UTF-8: "read /x/a.lang"
  std::string message;  // the system's words for the code, or the layer's own, in UTF-8

  bool ok() const { return kind == Kind::kNone; }
  // "cannot read /x/a.lang: No such file or directory"
  std::string Text() const { return "cannot " + context + ": " + message; }
};

// The kind in a few words, the same on every platform, for a tool's message ("permission
// denied"); kOther gives the system's message.
inline std::string Describe(const Error& error) {
  switch (error.kind) {
    case Error::Kind::kNone:
      return "no error";
    case Error::Kind::kNotFound:
      return "it does not exist";
    case Error::Kind::kPermissionDenied:
      return "permission denied";
    case Error::Kind::kIsDirectory:
      return "it is a directory";
    case Error::Kind::kNotRegularFile:
      return "it is not a regular file";
    case Error::Kind::kInvalidData:
      return error.message;
    case Error::Kind::kOther:
      break;
  }
  return error.message;
}

// Full path of the running executable (not of this library). False when the platform fails or
// the path does not fit 259 characters (a cut path must not be taken for a directory).
// GetModuleFileNameW(nullptr) on Windows; /proc/self/exe, links resolved, on POSIX.
bool GetExecutablePath(WString& path);

// GetPrivateProfileStringW with an empty default and a 260-character buffer: the value, cut to
// 259 characters and ended by a NUL it holds; empty when the file, section or key is missing.
// On POSIX the file is UTF-8, or UTF-16 after a UTF-16 byte-order mark, and read by the
// Windows rules.
WString ReadProfileValue(const LMChar* section, const LMChar* key, const LMChar* path);

// One section of a profile file, read once for a caller that asks it for many keys: Value(key)
// is ReadProfileValue(section, key, path) for the file as it was when the object was made (at
// most 259 characters; empty when the file, section or key is missing), and costs a lookup
// instead of a reading of the file. Windows reads the section with GetPrivateProfileSectionW; a
// key that its list does not show (blank, or starting with `;`) is asked of
// GetPrivateProfileStringW alone. On POSIX the file is read whole, as ReadProfileValue reads it.
class ProfileSection {
 public:
  ProfileSection(const LMChar* section, const LMChar* path);
  ~ProfileSection();
  ProfileSection(const ProfileSection&) = delete;
  ProfileSection& operator=(const ProfileSection&) = delete;

  WString Value(const LMChar* key) const;

 private:
  struct Index;  // the platform's own
  std::unique_ptr<Index> index_;
};

// WritePrivateProfileStringW: creates file, section and key as needed. False when the file
// cannot be read or written, read-only files included. On POSIX the file is replaced with
// ReplaceFileDurably (a symbolic link written through to its target, as Windows does) and
// every byte not part of the changed line stays as it was; a section, key or
// value holding CR or LF is refused there, and so is a key holding `=` or starting with `[`
// (it would read back as another key or as a section header).
// `error` says why a write failed.
bool WriteProfileValue(const LMChar* section, const LMChar* key, const LMChar* value,
                       const LMChar* path, Error& error);
inline bool WriteProfileValue(const LMChar* section, const LMChar* key, const LMChar* value,
                              const LMChar* path) {
  Error ignored;
  return WriteProfileValue(section, key, value, path, ignored);
}

// Replaces the file at `path` with `bytes` so that neither a crash nor a full disk leaves a mix
// of old and new, or a stray file: a temporary file is created exclusively in the target's
// folder (a name already taken, by a link too, is never opened: another one is tried), written,
// flushed, and renamed over the target, and the folder is flushed. A target that is a symbolic
// link is written through to the file it names; the link stays a link. On POSIX the file keeps
// its owner where the system allows, and its permission bits; a new file gets 0666 less the
// umask. On Windows the temporary is created with CREATE_NEW and moved with MoveFileExW
// (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). The folder must exist; a target that is
// not a regular file (a folder, a device) is refused.
// False when the file was not replaced: `error` then says which step failed and why (its Text():
// "cannot write /x/.a.lang.k3j9.tmp: No space left on device"), the target is as it was and
// no temporary file is left. A failed flush of the folder after the rename still gives true:
// the new file is in place.
bool ReplaceFileDurably(const LMChar* path, std::string_view bytes, Error& error);

// GetFileAttributesW succeeds: the path names a file or directory.
bool PathExists(const LMChar* path);

// SetFileAttributesW(FILE_ATTRIBUTE_NORMAL); on POSIX: give the owner write permission.
bool ResetFileAttributes(const LMChar* path);

// MultiByteToWideChar(codePage, 0) of a NUL-terminated text. The result excludes the NUL.
// False when the converter fails. Invalid input is replaced (U+FFFD), never rejected. On
// POSIX code pages 0 and 65001 are UTF-8 and any other one fails.
bool MultiByteToWide(const char* text, unsigned codePage, WString& out);

// WideCharToMultiByte(codePage, 0) of a NUL-terminated text, no default character. The result
// excludes the NUL. Unpaired surrogates become U+FFFD.
bool WideToMultiByte(const LMChar* text, unsigned codePage, std::string& out);

// FindFirstFileW/FindNextFileW/FindClose over a pattern: the bare names of every entry found,
// files and directories alike, never "." or "..". On POSIX the last path component may hold
// `*` and `?`, letter case is ignored, dangling links and names Windows cannot hold are left
// out, and the names come sorted by code unit after upper-casing, as NTFS returns them.
std::vector<WString> FindFiles(const LMChar* pattern);

// Reads a regular file whole, by its wide path. False when it cannot be opened or read, or
// is not a regular file; `error` then says why.
bool ReadWholeFile(const LMChar* path, std::string& bytes, Error& error);
inline bool ReadWholeFile(const LMChar* path, std::string& bytes) {
  Error ignored;
  return ReadWholeFile(path, bytes, ignored);
}

// A regular file mapped read-only into memory, unmapped when the object goes: mmap on POSIX,
// CreateFileMappingW/MapViewOfFile on Windows. The view starts on a page boundary (suitably
// aligned for any record); an empty file opens with no view (data() null, size() 0). The file
// must not be truncated in place while it is mapped (a write through ReplaceFileDurably
// replaces it and leaves the mapped one as it was); on Windows a mapped file cannot be
// replaced until it is unmapped.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Close(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file at `path`, unmapping any file mapped before. False when it cannot be opened
  // or mapped, or is not a regular file; `error` then says why and nothing is mapped.
  bool Open(const LMChar* path, Error& error);
  void Close() noexcept;
  const char* data() const noexcept { return static_cast<const char*>(view_); }
  std::size_t size() const noexcept { return size_; }
  // The file's last modification, in nanoseconds since 1970-01-01 UTC, as the file system
  // holds it (Windows to 100 ns).
  std::int64_t ModifiedTime() const noexcept { return modified_; }

 private:
  const void* view_ = nullptr;
  std::size_t size_ = 0;
  std::int64_t modified_ = 0;
};

// A regular file opened to be read once from start to end, piece by piece into the caller's
// buffer (a file digested as it is read, with no copy of it whole and no mapping): open/read
// on POSIX, CreateFileW/ReadFile on Windows. Closed when the object goes.
class SequentialFile {
 public:
  SequentialFile() = default;
  ~SequentialFile() { Close(); }
  SequentialFile(const SequentialFile&) = delete;
  SequentialFile& operator=(const SequentialFile&) = delete;

  // Opens the file at `path`, closing any file opened before. False when it cannot be opened or
  // is not a regular file; `error` then says why, as ReadWholeFile's would.
  bool Open(const LMChar* path, Error& error);
  void Close() noexcept;
  // The file's size when it was opened (a file that grows or shrinks meanwhile reads to its end).
  std::uint64_t size() const noexcept { return size_; }
  // Up to `capacity` of the bytes that follow into `buffer`, their count into `got`: 0 at the
  // end of the file. False when the read fails (or nothing is open); `error` says why.
  bool Read(char* buffer, std::size_t capacity, std::size_t& got, Error& error);

 private:
  std::intptr_t handle_ = -1;  // the descriptor or handle; the fake platform's own record
  std::uint64_t size_ = 0;
  std::uint64_t offset_ = 0;  // read so far (the fake platform's)
};

// A loaded dynamic library, unloaded when the object goes. Loaded by full path only: no
// search path is consulted.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool Load(const LMChar* path);
  bool IsLoaded() const { return handle_ != nullptr; }
  // The address of an exported entry, or null.
  void* FindEntry(const char* name) const;
  void Unload();

 private:
  void* handle_ = nullptr;
};

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_PLATFORM_H
