// fake_disk.h: the in-memory disk under the fake platform (platform_fake.h), by the Windows
// rules: folders and files by path, found without regard to ASCII letter case, `/` and `\`
// both separating, a path of kMaxPath units or more refused.
//
// The disk is one global of the test program (TheDisk), owned here; the fake platform and its
// test controls are its only users. Every routine that takes an Error fills it and answers
// false or null on failure. Not thread-safe.
#ifndef LOCALEMGR_PLATFORM_FAKE_DISK_H
#define LOCALEMGR_PLATFORM_FAKE_DISK_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lm::platform::fake_disk {

struct Node {
  bool folder = false;
  WString name;  // the last component, as created
  std::string bytes;
  bool readOnly = false;
  Error::Kind fault = Error::Kind::kNone;
  std::int64_t modified = 0;  // nanoseconds since the epoch: the disk's clock at the last write
};

struct Library {
  std::map<std::string, void*> entries;
  int loads = 0;
};

// Entries by key: the path with one `/` between components, ASCII letters in upper case.
struct Disk {
  std::map<WString, Node> nodes;
  std::map<WString, Library> libraries;
  WString executable;
  std::int64_t clock = 1'000'000'000;  // advanced by a second at every write
};

// The one disk of the test program.
Disk& TheDisk();

bool IsSeparator(LMChar c);
// The components of `path`, without its separators.
std::vector<WString> Components(WStringView path);
// The key of the first `count` components.
WString KeyOf(const std::vector<WString>& parts, std::size_t count);

// The failure `kind` of the operation `what` on `path`, with the message Windows gives.
Error Failure(Error::Kind kind, const char* what, WStringView path);

// The entry at `path` (null when there is none: `error` says why), or a refusal by the path's
// length or a fault on its way.
Node* Find(WStringView path, const char* what, Error& error);
// The folder a new entry at `path` goes into must exist; true when it does.
bool ParentExists(WStringView path, const char* what, Error& error);
// Creates the entry and its folders, or gives the existing one; null for a path of no
// component (the root).
Node* Make(WStringView path, bool folder);
// Reads the file at `path`: false, `error` set, when it cannot be read.
bool ReadFile(WStringView path, std::string& bytes, Error& error);
// Writes `bytes` as the file at `path`, by the rules both writers share.
bool WriteFile(WStringView path, std::string bytes, const char* what, Error& error);

// A path from the root of a drive or of the disk.
bool IsFullPath(WStringView path);

}  // namespace lm::platform::fake_disk

#endif  // LOCALEMGR_PLATFORM_FAKE_DISK_H
