// The fake platform (platform_fake.h): the platform interface over an in-memory disk, by the
// Windows rules.
#include "platform/platform_fake.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/fake_disk.h"
#include "platform/posix_profile.h"
#include "platform/search_rules.h"
#include "platform/unicode.h"

namespace lm::platform {

using namespace fake_disk;  // the disk the interface answers from

namespace fake {

// Every Library record dies with the old Disk. DynamicLibrary keeps a bare pointer to such a
// record, so one still loaded would dangle and its later Unload would write through it.
void Reset() { TheDisk() = Disk(); }

void SetExecutablePath(WStringView path) { TheDisk().executable = WString(path); }

void AddFolder(WStringView path) { Make(path, true); }

void AddFile(WStringView path, std::string_view bytes) {
  // When Make gives no node, nothing is stored and the caller gets no sign of it.
  if (Node* node = Make(path, false)) {
    node->bytes = std::string(bytes);
    node->readOnly = false;
    // The clock moves on one second, in nanoseconds, before its value is stored: from
    // 5'000'000'000 the file gets 6'000'000'000. A file added again with the same bytes therefore
    // still shows a later time, unless SetModifiedTime is called afterwards.
    node->modified = TheDisk().clock += 1'000'000'000;
  }
}

bool Remove(WStringView path) {
  const std::vector<WString> parts = Components(path);
  // A path with no components names no entry of its own, so there is nothing to remove.
  if (parts.empty()) return false;
  const WString key = KeyOf(parts, parts.size());
  auto& nodes = TheDisk().nodes;
  if (nodes.erase(key) == 0) return false;
  // The slash keeps siblings out of the removal: for a folder keyed K, the entry K/x goes but Kx
  // stays. The keys are ordered, so everything below the folder is one unbroken run starting at
  // lower_bound.
  const WString below = key + u'/';
  for (auto it = nodes.lower_bound(below);
       it != nodes.end() && WStringView(it->first).starts_with(below);) {
    // erase returns the next entry, which is why the loop header has no increment; incrementing
    // the erased iterator would be invalid.
    it = nodes.erase(it);
  }
  return true;
}

std::optional<std::string> FileBytes(WStringView path) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  // A folder answers like a missing file. The node is read directly, so neither its read-only flag
  // nor a kind set by FailAccess is consulted, and a test can inspect a file whose access it has
  // made fail.
  if (found == TheDisk().nodes.end() || found->second.folder) return std::nullopt;
  return found->second.bytes;
}

void SetModifiedTime(WStringView path, std::int64_t modified) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  // An unknown path is ignored and no entry is created for it.
  if (found != TheDisk().nodes.end()) found->second.modified = modified;
}

std::int64_t ModifiedTime(WStringView path) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  // A missing entry gives 0, which looks the same as an entry whose time was set to 0.
  return found != TheDisk().nodes.end() ? found->second.modified : 0;
}

void SetReadOnly(WStringView path, bool readOnly) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  if (found != TheDisk().nodes.end()) found->second.readOnly = readOnly;
}

void FailAccess(WStringView path, Error::Kind kind) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  // Only the named node is marked, so ending the failure takes a call with kNone on this same
  // path, not on an entry below it.
  if (found != TheDisk().nodes.end()) found->second.fault = kind;
}

void AddLibrary(WStringView path, std::map<std::string, void*> entries) {
  // The record goes into the disk's libraries and not its nodes, so no file appears at the path.
  // Adding a path again replaces the entries but keeps the load count, and a DynamicLibrary that
  // already holds the record finds the new entries.
  TheDisk().libraries[KeyOf(Components(path), Components(path).size())].entries =
      std::move(entries);
}

int LoadCount(WStringView path) {
  const auto found = TheDisk().libraries.find(KeyOf(Components(path), Components(path).size()));
  return found != TheDisk().libraries.end() ? found->second.loads : 0;
}

}  // namespace fake

bool GetExecutablePath(WString& path) {
  const WString& executable = TheDisk().executable;
  // A path of 259 units passes and one of 260 fails. On failure the caller's string is left as it
  // was.
  if (executable.empty() || executable.size() > kMaxPath - 1) return false;
  path = executable;
  return true;
}

struct ProfileSection::Index {
  std::optional<ProfileSectionText> text;  // nothing: the file could not be read
};

ProfileSection::ProfileSection(const LMChar* section, const LMChar* path)
    : index_(std::make_unique<Index>()) {
  // The index object exists even on this early return, so Value needs to test only its text.
  // Without text, every key reads as empty.
  if (section == nullptr || path == nullptr) return;
  std::string file;
  Error ignored;  // a file that cannot be read has no values
  // The section name and the file's bytes are taken once, here; a later write to the file does not
  // show in this object.
  if (ReadFile(path, file, ignored)) index_->text.emplace(file, Utf16ToUtf8(section));
}

ProfileSection::~ProfileSection() = default;

WString ProfileSection::Value(const LMChar* key) const {
  if (!index_->text || key == nullptr) return WString();
  // The cut below takes the smallest of the value's length, the position of its first NUL and 259.
  // Without a NUL, find gives npos, which is never the smallest, so resize can only shorten: 300
  // units become 259, or 10 if a NUL stands at index 10.
  WString value = index_->text->Units(Utf16ToUtf8(key));
  // Windows fills a NUL-terminated buffer of 260 characters: a NUL ends the value.
  value.resize(std::min({value.size(), value.find(LMChar(0)), kMaxPath - 1}));
  return value;
}

WString ReadProfileValue(const LMChar* section, const LMChar* key, const LMChar* path) {
  return ProfileSection(section, path).Value(key);
}

bool WriteProfileValue(const LMChar* section, const LMChar* key, const LMChar* value,
                       const LMChar* path, Error& error) {
  if (section == nullptr || key == nullptr || path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "write a profile value", "no section, key or path"};
    return false;
  }
  std::string file;
  Error unread;
  // A file that does not exist is no failure, since the first write creates it. Any other reason
  // stops here; going on would replace contents that could not be read with a file built without
  // them.
  if (!ReadFile(path, file, unread) && unread.kind != Error::Kind::kNotFound) {
    error = unread;
    return false;
  }
  // A null value is passed on as an empty one. The result is empty when the names or the value do
  // not fit a profile line, and the file is then left unwritten.
  const auto updated = WriteProfileText(file, Utf16ToUtf8(section), Utf16ToUtf8(key),
                                        Utf16ToUtf8(value ? value : LM_TEXT("")));
  if (!updated) {
    error = Failure(Error::Kind::kInvalidData, "write", path);
    error.message = "the names or the value cannot be written as a profile line";
    return false;
  }
  return WriteFile(path, *updated, "write", error);
}

bool ReplaceFileDurably(const LMChar* path, std::string_view bytes, Error& error) {
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "replace a file", "no path"};
    return false;
  }
  // The disk is memory, so there is no temporary file or rename at this level: the whole contents
  // are handed over in one call, and "replace" is the verb for the error.
  return WriteFile(path, std::string(bytes), "replace", error);
}

bool PathExists(const LMChar* path) {
  Error ignored;
  return path != nullptr && Find(path, "find", ignored) != nullptr;
}

bool ResetFileAttributes(const LMChar* path) {
  Error ignored;
  // The flag is cleared on the node itself, not by a write, so being read-only does not stand in
  // the way.
  Node* node = path != nullptr ? Find(path, "set the attributes of", ignored) : nullptr;
  if (node == nullptr) return false;
  node->readOnly = false;
  return true;
}

bool MultiByteToWide(const char* text, unsigned codePage, WString& out) {
  if (text == nullptr || (codePage != kAnsiCodePage && codePage != kUtf8CodePage)) return false;
  out = Utf8ToUtf16(text);
  return true;
}

bool WideToMultiByte(const LMChar* text, unsigned codePage, std::string& out) {
  if (text == nullptr || (codePage != kAnsiCodePage && codePage != kUtf8CodePage)) return false;
  out = Utf16ToUtf8(ViewOf(text));
  return true;
}

std::vector<WString> FindFiles(const LMChar* pattern) {
  std::vector<WString> names;
  if (pattern == nullptr) return names;
  const WStringView full(pattern);
  if (full.size() >= kMaxPath) return names;
  const auto slash = full.find_last_of(LM_TEXT("/\\"));
  if (slash == WStringView::npos) return names;  // the library searches full paths only
  // For `C:\lang\*.lng` the name pattern is `*.lng` and the folder searched is `C:\lang`.
  const WStringView namePattern = full.substr(slash + 1);
  const std::vector<WString> parts = Components(full.substr(0, slash));
  if (!parts.empty()) {
    Error error;
    const Node* folder = Find(full.substr(0, slash), "search", error);
    if (folder == nullptr || !folder->folder) return names;
  }
  const WString prefix = KeyOf(parts, parts.size()) + u'/';
  const auto& nodes = TheDisk().nodes;
  for (auto it = nodes.lower_bound(prefix);
       it != nodes.end() && WStringView(it->first).starts_with(prefix); ++it) {
    // The prefix run also holds deeper entries: with prefix K/, the key K/x is a candidate, while
    // K/x/y still has a slash after the prefix and is passed over.
    if (WStringView(it->first).substr(prefix.size()).find(u'/') != WStringView::npos) continue;
    // The name stored in the node is matched and returned, not the tail of its key, which serves
    // for lookup.
    if (MatchesSearchPattern(namePattern, it->second.name)) names.push_back(it->second.name);
  }
  SortAsNtfsLists(names);

  return names;
}

bool ReadWholeFile(const LMChar* path, std::string& bytes, Error& error) {
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "read a file", "no path"};
    return false;
  }
  return ReadFile(path, bytes, error);
}

bool MappedFile::Open(const LMChar* path, Error& error) {
  // The old view goes first, so a failed Open leaves the object empty instead of still showing the
  // previous file.
  Close();
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "map a file", "no path"};
    return false;
  }
  std::string bytes;
  if (!ReadFile(path, bytes, error)) return false;
  // Find's result is used without a null test because ReadFile has just succeeded for the same
  // path.
  modified_ = Find(path, "open", error)->modified;
  // An empty file is a success with a null view and size 0, but its modification time is already
  // set.
  if (bytes.empty()) return true;
  // A copy in words of its own, aligned as a mapped view is.
  auto* words = new std::uint64_t[(bytes.size() + 7) / 8];
  // The word count is rounded up: 9 bytes take (9 + 7) / 8 = 2 words. The 7 bytes left over are
  // not initialised and lie outside size_.
  std::memcpy(words, bytes.data(), bytes.size());
  view_ = words;
  size_ = bytes.size();
  return true;
}

void MappedFile::Close() noexcept {
  // The cast restores the type the array was allocated with, as delete[] requires. Deleting null
  // does nothing, so Close may be repeated.
  delete[] static_cast<const std::uint64_t*>(view_);
  view_ = nullptr;
  size_ = 0;
  modified_ = 0;
}

// The fake's handle is a copy of the file's bytes as they were when it was opened.
bool SequentialFile::Open(const LMChar* path, Error& error) {
  Close();
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "read a file", "no path"};
    return false;
  }
  auto bytes = std::make_unique<std::string>();
  if (!ReadFile(path, *bytes, error)) return false;
  size_ = bytes->size();
  // Ownership passes from the unique_ptr to handle_, and Close must delete the string. Until this
  // line a failure frees it automatically and handle_ stays -1.
  handle_ = reinterpret_cast<std::intptr_t>(bytes.release());
  return true;
}

void SequentialFile::Close() noexcept {
  if (handle_ != -1) delete reinterpret_cast<std::string*>(handle_);
  handle_ = -1;
  size_ = 0;
  offset_ = 0;
}

bool SequentialFile::Read(char* buffer, std::size_t capacity, std::size_t& got, Error& error) {
  got = 0;
  if (handle_ == -1) {
    error = Error{Error::Kind::kInvalidData, 0, "read a file", "it is not open"};
    return false;
  }
  const std::string& bytes = *reinterpret_cast<const std::string*>(handle_);
  // offset_ grows by at most what is left, so the subtraction cannot wrap. Reading 10 bytes with a
  // capacity of 4 gives 4, 4, 2 and then 0, still with true.
  const std::size_t left = bytes.size() - static_cast<std::size_t>(offset_);
  got = capacity < left ? capacity : left;
  if (got > 0) std::memcpy(buffer, bytes.data() + offset_, got);
  offset_ += got;
  return true;
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const LMChar* path) {
  Unload();
  if (path == nullptr || !IsFullPath(path) || WStringView(path).size() >= kMaxPath) return false;
  const std::vector<WString> parts = Components(path);
  auto& libraries = TheDisk().libraries;
  const auto found = libraries.find(KeyOf(parts, parts.size()));
  if (found == libraries.end()) return false;
  ++found->second.loads;
  // The handle is the address of the disk's own record. The count raised here is lowered by
  // Unload, which keeps LoadCount equal to the number of objects holding the library.
  handle_ = &found->second;
  return true;
}

void* DynamicLibrary::FindEntry(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
  const auto& entries = static_cast<Library*>(handle_)->entries;
  // Names are compared exactly, letter case included, unlike paths on this disk.
  const auto found = entries.find(name);
  return found != entries.end() ? found->second : nullptr;
}

void DynamicLibrary::Unload() {
  if (handle_ != nullptr) --static_cast<Library*>(handle_)->loads;
  handle_ = nullptr;
}

}  // namespace lm::platform
