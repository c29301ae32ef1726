// The in-memory disk under the fake platform (fake_disk.h).
#include "platform/fake_disk.h"

#include <utility>

#include "platform/unicode.h"

namespace lm::platform::fake_disk {

// The disk is built on the first call and lives until the program ends. Its nodes sit in a
// std::map, so a Node pointer from Find or Make stays valid while other entries are added.
Disk& TheDisk() {
  static Disk disk;
  return disk;
}

bool IsSeparator(LMChar c) { return c == u'/' || c == u'\\'; }

// Leading, trailing and repeated separators give no empty component: `C:\a//b\` yields "C:", "a",
// "b". A path of separators alone yields an empty list, which stands for the root.
std::vector<WString> Components(WStringView path) {
  std::vector<WString> parts;
  WString part;
  for (const LMChar c : path) {
    if (!IsSeparator(c)) {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      // A moved-from string has an unspecified value, so it is emptied before the next component
      // is gathered.
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// For "C:", "Dir", "a.txt" a count of 2 gives "/C:/DIR". `count` must not exceed the number of
// parts; letters outside ASCII keep their case.
WString KeyOf(const std::vector<WString>& parts, std::size_t count) {
  WString key;
  for (std::size_t i = 0; i < count; ++i) {
    key += u'/';
    for (const LMChar c : parts[i]) key += c >= u'a' && c <= u'z' ? LMChar(c - 32) : c;
  }
  return key;
}

namespace {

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

}  // namespace

Error Failure(Error::Kind kind, const char* what, WStringView path) {
  return Error{kind, 0, std::string(what) + " " + Utf8Of(path), MessageOf(kind)};
}

// Looks up each prefix of the path in turn, from the first component down, so a fault set on a
// folder also stops access to everything below it. A file in the middle of a path counts as not
// found.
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

bool ParentExists(WStringView path, const char* what, Error& error) {
  const std::vector<WString> parts = Components(path);
  // A single component lies directly under the root, which has no node for Find to return.
  if (parts.size() <= 1) return true;
  const auto slash = path.find_last_of(LM_TEXT("/\\"));
  const Node* parent = Find(path.substr(0, slash), what, error);
  if (parent == nullptr || !parent->folder) {
    // Rebuilt so that the error names the path the caller asked for, not its parent, while a fault
    // on the way keeps its kind.
    error = Failure(parent == nullptr ? error.kind : Error::Kind::kNotFound, what, path);
    return false;
  }
  return true;
}

Node* Make(WStringView path, bool folder) {
  const std::vector<WString> parts = Components(path);
  Disk& disk = TheDisk();
  Node* node = nullptr;
  for (std::size_t count = 1; count <= parts.size(); ++count) {
    const bool last = count == parts.size();
    Node& made = disk.nodes[KeyOf(parts, count)];
    // Components are never empty, so an empty name marks a node that operator[] has just inserted.
    // An existing entry keeps its spelling and its folder flag, whatever `folder` says.
    if (made.name.empty()) {
      made.name = parts[count - 1];
      made.folder = !last || folder;
    }
    node = &made;
  }
  return node;
}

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

bool WriteFile(WStringView path, std::string bytes, const char* what, Error& error) {
  if (path.size() >= kMaxPath) {
    error = Failure(Error::Kind::kInvalidData, what, path);
    return false;
  }
  // A lookup that finds nothing is normal for a new file, so its error stays local and reaches the
  // caller only when it is of another kind.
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
  // The clock moves before it is read, so the first write on a fresh disk is stamped 2'000'000'000
  // and a later write gets a later time.
  made->modified = TheDisk().clock += 1'000'000'000;
  return true;
}

bool IsFullPath(WStringView path) {
  if (!path.empty() && IsSeparator(path.front())) return true;
  // `C:\x` is full, while `C:x` and `C:` are not. The size test comes first to keep both indexes
  // in range.
  return path.size() >= 3 && path[1] == u':' && IsSeparator(path[2]);
}

}  // namespace lm::platform::fake_disk
