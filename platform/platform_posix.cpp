// The platform layer on POSIX: the Windows operations the library needs, with the same
// results. Paths and file names are UTF-8 on this side; profile files are UTF-8 text.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/platform.h"
#include "platform/posix_faults.h"
#include "platform/posix_profile.h"
#include "platform/posix_text.h"

namespace lm::platform {

namespace {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// An open directory stream, closed when the object goes.
class DirectoryStream {
 public:
  explicit DirectoryStream(const std::string& path) : dir_(::opendir(path.c_str())) {}
  ~DirectoryStream() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

std::string PathOf(const LMChar* path) { return Utf16ToUtf8(ViewOf(path)); }

// Reads the whole file straight into `bytes`: sized by fstat, so a file that does not change
// meanwhile takes one read and no copy. A file that grows or shrinks on the way is still read
// to its end.
bool ReadAll(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  bytes.clear();
  bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // Full as the size said: one more read tells the end from a file that grew.
      char more[4096];
      const ssize_t got = ::read(fd, more, sizeof more);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return false;
      if (got == 0) return true;
      bytes.append(more, static_cast<std::size_t>(got));
      filled = bytes.size();
      bytes.resize(filled + filled / 2);  // grown once: room for more of the same
      continue;
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) {
      bytes.resize(filled);  // shrunk since fstat
      return true;
    }
    filled += static_cast<std::size_t>(got);
  }
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; ReadAll then turns it down as
  // not a regular file. Reads of a regular file are not affected.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  return fd.get() >= 0 && ReadAll(fd.get(), bytes);
}

FileFaultHook fileFaultHook = nullptr;

// True when the test's hook makes `step` fail.
bool Fails(FileStep step) { return fileFaultHook != nullptr && fileFaultHook(step); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    if (Fails(FileStep::kWrite)) {  // a short write, then an error
      const ssize_t ignored = ::write(fd, bytes.data(), bytes.size() / 2);
      static_cast<void>(ignored);
      return false;
    }
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Replaces `path` with `bytes` atomically: a temporary file in the same directory, flushed,
// then renamed over the old one. The file keeps its permission bits.
bool ReplaceFile(const std::string& path, std::string_view bytes) {
  const auto slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string temp = (slash == std::string::npos ? std::string() : directory) + ".profile-XXXXXX";
  if (Fails(FileStep::kCreate)) return false;
  FileDescriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return false;
  mode_t mode = 0644;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) mode = info.st_mode & 07777;
  const bool written = !Fails(FileStep::kChmod) && ::fchmod(fd.get(), mode) == 0 &&
                       WriteAll(fd.get(), bytes) && !Fails(FileStep::kSync) &&
                       ::fsync(fd.get()) == 0 && !Fails(FileStep::kClose) &&
                       ::close(fd.release()) == 0 && !Fails(FileStep::kRename) &&
                       ::rename(temp.c_str(), path.c_str()) == 0;
  if (!written) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  if (Fails(FileStep::kSyncDirectory)) return true;  // renamed: the new file is in place
  FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Windows matching of one name against a `*`/`?` pattern, letter case ignored.
bool WildcardMatch(WStringView pattern, WStringView name) {
  std::size_t p = 0, n = 0, starP = WStringView::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == u'?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starP != WStringView::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// A name that Windows could not hold, or that is not valid UTF-8, is never returned.
bool IsWindowsName(std::string_view name) {
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      return false;
    }
  }
  return IsValidUtf8(name);
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { fileFaultHook = hook; }

bool GetExecutablePath(WString& path) {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return false;
  WString wide = Utf8ToUtf16(std::string_view(buffer, static_cast<std::size_t>(length)));
  // GetModuleFileNameW holds 259 characters and the NUL; a longer path would come back cut.
  if (wide.size() > kMaxPath - 1) return false;
  path = std::move(wide);
  return true;
}

struct ProfileSection::Index {
  std::optional<ProfileSectionText> text;  // nothing: the file could not be read
};

ProfileSection::ProfileSection(const LMChar* section, const LMChar* path)
    : index_(std::make_unique<Index>()) {
  std::string file;
  if (ReadFileBytes(PathOf(path), file)) index_->text.emplace(file, PathOf(section));
}

ProfileSection::~ProfileSection() = default;

WString ProfileSection::Value(const LMChar* key) const {
  if (!index_->text) return WString();
  WString value = Utf8ToUtf16(index_->text->Value(PathOf(key)));
  if (value.size() > kMaxPath - 1) value.resize(kMaxPath - 1);
  return value;
}

WString ReadProfileValue(const LMChar* section, const LMChar* key, const LMChar* path) {
  return ProfileSection(section, path).Value(key);
}

bool WriteProfileValue(const LMChar* section, const LMChar* key, const LMChar* value,
                       const LMChar* path) {
  const std::string target = PathOf(path);
  std::string file;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    // A read-only file is not written, as Windows refuses to open it for writing (root would
    // not be stopped by the permission bits, so they are checked here).
    if ((info.st_mode & S_IWUSR) == 0 || !ReadFileBytes(target, file)) return false;
  } else if (errno != ENOENT) {
    return false;
  }
  const auto updated = WriteProfileText(file, PathOf(section), PathOf(key), PathOf(value));
  return updated && ReplaceFile(target, *updated);
}

bool PathExists(const LMChar* path) {
  struct stat info {};
  return ::stat(PathOf(path).c_str(), &info) == 0;
}

bool ResetFileAttributes(const LMChar* path) {
  const std::string target = PathOf(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return false;
  return ::chmod(target.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

// Code pages 0 and 65001 are both UTF-8 here; no other one is known.
bool MultiByteToWide(const char* text, unsigned codePage, WString& out) {
  if (codePage != kAnsiCodePage && codePage != kUtf8CodePage) return false;
  out = Utf8ToUtf16(text);
  return true;
}

bool WideToMultiByte(const LMChar* text, unsigned codePage, std::string& out) {
  if (codePage != kAnsiCodePage && codePage != kUtf8CodePage) return false;
  out = Utf16ToUtf8(ViewOf(text));
  return true;
}

std::vector<WString> FindFiles(const LMChar* pattern) {
  const WStringView full = ViewOf(pattern);
  const auto slash = full.rfind(u'/');
  WStringView namePattern = slash == WStringView::npos ? full : full.substr(slash + 1);
  // Windows takes "*.*" for "*": names without a dot match it too.
  if (namePattern == WStringView(u"*.*")) namePattern = u"*";
  const std::string directory =
      slash == WStringView::npos ? std::string("./") : Utf16ToUtf8(full.substr(0, slash + 1));

  std::vector<WString> names;
  DirectoryStream dir(directory);
  if (dir.get() == nullptr) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !IsWindowsName(name)) continue;
    WString wide = Utf8ToUtf16(name);
    if (!WildcardMatch(namePattern, wide)) continue;
    struct stat info {};
    if (::stat((directory + std::string(name)).c_str(), &info) != 0) continue;  // dangling
    names.push_back(std::move(wide));
  }
  std::sort(names.begin(), names.end(), [](const WString& a, const WString& b) {
    const bool less = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char16_t x, char16_t y) { return UpperAscii(x) < UpperAscii(y); });
    const bool greater = std::lexicographical_compare(
        b.begin(), b.end(), a.begin(), a.end(),
        [](char16_t x, char16_t y) { return UpperAscii(x) < UpperAscii(y); });
    return less || (!greater && a < b);  // names equal but for case: a fixed order
  });
  return names;
}

bool ReadWholeFile(const LMChar* path, std::string& bytes) {
  return ReadFileBytes(PathOf(path), bytes);
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const LMChar* path) {
  Unload();
  const std::string target = PathOf(path);
  if (target.find('/') == std::string::npos) return false;  // full paths only
  handle_ = ::dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* DynamicLibrary::FindEntry(const char* name) const {
  return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

void DynamicLibrary::Unload() {
  if (handle_ != nullptr) ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace lm::platform
