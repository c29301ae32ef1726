// The fake platform (platform_fake.h): the platform interface over an in-memory disk, by the
// Windows rules.
#include "platform/platform_fake.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/posix_profile.h"
#include "platform/search_rules.h"
#include "platform/unicode.h"

namespace lm::platform {

namespace {

struct Node {
  bool folder = false;
  WString name;  // the last component, as created
  std::string bytes;
  bool readOnly = false;
  Error::Kind fault = Error::Kind::kNone;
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
};

Disk& TheDisk() {
  static Disk disk;
  return disk;
}

bool IsSeparator(LMChar c) { return c == u'/' || c == u'\\'; }

std::vector<WString> Components(WStringView path) {
  std::vector<WString> parts;
  WString part;
  for (const LMChar c : path) {
    if (!IsSeparator(c)) {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

WString KeyOf(const std::vector<WString>& parts, std::size_t count) {
  WString key;
  for (std::size_t i = 0; i < count; ++i) {
    key += u'/';
    for (const LMChar c : parts[i]) key += c >= u'a' && c <= u'z' ? LMChar(c - 32) : c;
  }
  return key;
}

std::string Utf8Of(WStringView text) { return Utf16ToUtf8(text); }

const char* MessageOf(Error::Kind kind) {
  switch (kind) {
    case Error::Kind::kNotFound:
      return "The system cannot find the file specified.";
    case Error::Kind::kPermissionDenied:
      return "Access is denied.";
    case Error::Kind::kIsDirectory:
      return "It is a directory.";
    case Error::Kind::kNotRegularFile:
      return "It is not a regular file.";
    case Error::Kind::kInvalidData:
      return "The filename or extension is too long.";
    case Error::Kind::kNone:
    case Error::Kind::kOther:
      break;
  }
  return "The operation failed.";
}

Error Failure(Error::Kind kind, const char* what, WStringView path) {
  return Error{kind, 0, std::string(what) + " " + Utf8Of(path), MessageOf(kind)};
}

// The entry at `path` (null when there is none: `error` says why), or a refusal by the path's
// length or a fault on its way.
Node* Find(WStringView path, const char* what, Error& error) {
  if (path.size() >= kMaxPath) {
    error = Failure(Error::Kind::kInvalidData, what, path);
    return nullptr;
  }
  const std::vector<WString> parts = Components(path);
  Disk& disk = TheDisk();
  for (std::size_t count = 1; count <= parts.size(); ++count) {
    const auto found = disk.nodes.find(KeyOf(parts, count));
    const bool last = count == parts.size();
    if (found == disk.nodes.end() || (!last && !found->second.folder)) {
      error = Failure(Error::Kind::kNotFound, what, path);
      return nullptr;
    }
    if (found->second.fault != Error::Kind::kNone) {
      error = Failure(found->second.fault, what, path);
      return nullptr;
    }
    if (last) return &found->second;
  }
  error = Failure(Error::Kind::kNotFound, what, path);  // the root is no file
  return nullptr;
}

// The folder a new entry at `path` goes into must exist; true when it does.
bool ParentExists(WStringView path, const char* what, Error& error) {
  const std::vector<WString> parts = Components(path);
  if (parts.size() <= 1) return true;
  const auto slash = path.find_last_of(LM_TEXT("/\\"));
  const Node* parent = Find(path.substr(0, slash), what, error);
  if (parent == nullptr || !parent->folder) {
    error = Failure(parent == nullptr ? error.kind : Error::Kind::kNotFound, what, path);
    return false;
  }
  return true;
}

// Creates the entry and its folders, or gives the existing one; null for a path of no
// component (the root).
Node* Make(WStringView path, bool folder) {
  const std::vector<WString> parts = Components(path);
  Disk& disk = TheDisk();
  Node* node = nullptr;
  for (std::size_t count = 1; count <= parts.size(); ++count) {
    const bool last = count == parts.size();
    Node& made = disk.nodes[KeyOf(parts, count)];
    if (made.name.empty()) {
      made.name = parts[count - 1];
      made.folder = !last || folder;
    }
    node = &made;
  }
  return node;
}

// Reads the file at `path`: false, `error` set, when it cannot be read.
bool ReadFile(WStringView path, std::string& bytes, Error& error) {
  const Node* node = Find(path, "open", error);
  if (node == nullptr) return false;
  if (node->folder) {
    error = Failure(Error::Kind::kIsDirectory, "open", path);
    return false;
  }
  bytes = node->bytes;
  return true;
}

// Writes `bytes` as the file at `path`, by the rules both writers share.
bool WriteFile(WStringView path, std::string bytes, const char* what, Error& error) {
  if (path.size() >= kMaxPath) {
    error = Failure(Error::Kind::kInvalidData, what, path);
    return false;
  }
  Error missing;
  Node* node = Find(path, what, missing);
  if (node == nullptr && missing.kind != Error::Kind::kNotFound) {
    error = missing;
    return false;
  }
  if (node == nullptr && !ParentExists(path, what, error)) return false;
  if (node != nullptr && node->folder) {
    error = Failure(Error::Kind::kIsDirectory, what, path);
    return false;
  }
  if (node != nullptr && node->readOnly) {
    error = Failure(Error::Kind::kPermissionDenied, what, path);
    return false;
  }
  Node* made = Make(path, false);
  if (made == nullptr) {
    error = Failure(Error::Kind::kIsDirectory, what, path);
    return false;
  }
  made->bytes = std::move(bytes);
  return true;
}

bool IsFullPath(WStringView path) {
  if (!path.empty() && IsSeparator(path.front())) return true;
  return path.size() >= 3 && path[1] == u':' && IsSeparator(path[2]);
}

}  // namespace

namespace fake {

void Reset() { TheDisk() = Disk(); }

void SetExecutablePath(WStringView path) { TheDisk().executable = WString(path); }

void AddFolder(WStringView path) { Make(path, true); }

void AddFile(WStringView path, std::string_view bytes) {
  if (Node* node = Make(path, false)) {
    node->bytes = std::string(bytes);
    node->readOnly = false;
  }
}

bool Remove(WStringView path) {
  const std::vector<WString> parts = Components(path);
  if (parts.empty()) return false;
  const WString key = KeyOf(parts, parts.size());
  auto& nodes = TheDisk().nodes;
  if (nodes.erase(key) == 0) return false;
  const WString below = key + u'/';
  for (auto it = nodes.lower_bound(below);
       it != nodes.end() && WStringView(it->first).starts_with(below);) {
    it = nodes.erase(it);
  }
  return true;
}

std::optional<std::string> FileBytes(WStringView path) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  if (found == TheDisk().nodes.end() || found->second.folder) return std::nullopt;
  return found->second.bytes;
}

void SetReadOnly(WStringView path, bool readOnly) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  if (found != TheDisk().nodes.end()) found->second.readOnly = readOnly;
}

void FailAccess(WStringView path, Error::Kind kind) {
  const std::vector<WString> parts = Components(path);
  const auto found = TheDisk().nodes.find(KeyOf(parts, parts.size()));
  if (found != TheDisk().nodes.end()) found->second.fault = kind;
}

void AddLibrary(WStringView path, std::map<std::string, void*> entries) {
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
  if (executable.empty() || executable.size() > kMaxPath - 1) return false;
  path = executable;
  return true;
}

struct ProfileSection::Index {
  std::optional<ProfileSectionText> text;  // nothing: the file could not be read
};

ProfileSection::ProfileSection(const LMChar* section, const LMChar* path)
    : index_(std::make_unique<Index>()) {
  if (section == nullptr || path == nullptr) return;
  std::string file;
  Error ignored;  // a file that cannot be read has no values
  if (ReadFile(path, file, ignored)) index_->text.emplace(file, Utf8Of(section));
}

ProfileSection::~ProfileSection() = default;

WString ProfileSection::Value(const LMChar* key) const {
  if (!index_->text || key == nullptr) return WString();
  WString value = index_->text->Units(Utf8Of(key));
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
  if (!ReadFile(path, file, unread) && unread.kind != Error::Kind::kNotFound) {
    error = unread;
    return false;
  }
  const auto updated =
      WriteProfileText(file, Utf8Of(section), Utf8Of(key), Utf8Of(value ? value : LM_TEXT("")));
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
  return WriteFile(path, std::string(bytes), "replace", error);
}

bool PathExists(const LMChar* path) {
  Error ignored;
  return path != nullptr && Find(path, "find", ignored) != nullptr;
}

bool ResetFileAttributes(const LMChar* path) {
  Error ignored;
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
    if (WStringView(it->first).substr(prefix.size()).find(u'/') != WStringView::npos) continue;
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

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const LMChar* path) {
  Unload();
  if (path == nullptr || !IsFullPath(path) || WStringView(path).size() >= kMaxPath) return false;
  const std::vector<WString> parts = Components(path);
  auto& libraries = TheDisk().libraries;
  const auto found = libraries.find(KeyOf(parts, parts.size()));
  if (found == libraries.end()) return false;
  ++found->second.loads;
  handle_ = &found->second;
  return true;
}

void* DynamicLibrary::FindEntry(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
  const auto& entries = static_cast<Library*>(handle_)->entries;
  const auto found = entries.find(name);
  return found != entries.end() ? found->second : nullptr;
}

void DynamicLibrary::Unload() {
  if (handle_ != nullptr) --static_cast<Library*>(handle_)->loads;
  handle_ = nullptr;
}

}  // namespace lm::platform
