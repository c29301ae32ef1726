// platform_fake.h: an in-memory platform for unit tests, linked in place of platform_posix.cpp
// into the test build of the library's code (localemgr_core_fake), so that the layers above can
// be tested without install trees on disk, by the Windows rules, on any system.
//
// It answers the platform interface (platform.h) as Windows does:
// - one disk of folders and files; a path is found without regard to ASCII letter case, `/` and
//   `\` both separate (a run of them counts as one), and a path of 260 units or more is refused
//   (kInvalidData), as the Win32 calls refuse it without the long-path prefix;
// - FindFiles by FindFirstFileW's rules (search_rules.h), profile files by
//   GetPrivateProfileStringW's and WritePrivateProfileStringW's (posix_profile.h, the same rules
//   over bytes), a read-only file refused for writing, a folder refused as a file;
// - GetExecutablePath fails when no path is set or it is longer than 259 units;
// - DynamicLibrary loads only libraries a test added, by full path, and finds the entries it
//   gave them.
// Code pages 0 and 65001 are UTF-8, as on POSIX. The state is global to the test program and
// starts empty; Reset empties it. Not thread-safe.
#ifndef LOCALEMGR_PLATFORM_PLATFORM_FAKE_H
#define LOCALEMGR_PLATFORM_PLATFORM_FAKE_H

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace lm::platform::fake {

// Forgets every file, folder and library, and the executable path. No DynamicLibrary may hold a
// library then.
void Reset();

// What GetExecutablePath answers (its folder is the module directory).
void SetExecutablePath(WStringView path);

// Creates the folder and every folder on its way.
void AddFolder(WStringView path);
// Creates or replaces the file, and every folder on its way; the file is writable.
void AddFile(WStringView path, std::string_view bytes);
// Removes the file or folder (with what it holds); false when there is none.
bool Remove(WStringView path);
// The bytes of the file, or nothing when no file is there.
std::optional<std::string> FileBytes(WStringView path);
// The modification time of the file (nanoseconds since the epoch), as a program that restores
// it after an edit sets it; every write sets the disk's next second.
void SetModifiedTime(WStringView path, std::int64_t modified);
std::int64_t ModifiedTime(WStringView path);
// The read-only attribute, which ResetFileAttributes clears.
void SetReadOnly(WStringView path, bool readOnly);
// Every access to the entry at `path` and below fails with `kind` from now on (kNone ends
// that): a file another program holds open, a folder the user may not read. The entry is still
// listed and still exists.
void FailAccess(WStringView path, Error::Kind kind);

// A library DynamicLibrary can load from `path`, with its exported entries by name.
void AddLibrary(WStringView path, std::map<std::string, void*> entries);
// How many DynamicLibrary objects hold the library at `path` loaded now.
int LoadCount(WStringView path);

}  // namespace lm::platform::fake

#endif  // LOCALEMGR_PLATFORM_PLATFORM_FAKE_H
