// The platform layer on POSIX: the Windows operations the library needs, with the same
// results. Paths and file names are UTF-8 on this side; profile files are UTF-8 text, or UTF-16
// when they start with its byte-order mark (posix_profile.h).
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "platform/posix_faults.h"
#include "platform/posix_profile.h"
#include "platform/unicode.h"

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
      errno = ENOSPC;
      return false;
    }
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = ENOSPC;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The reason a step failed, from errno: "cannot <what> <path>: <the system's message>".
std::string Reason(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " " + path + ": " + std::generic_category().message(error);
}

// The file a path finally names: symbolic links in its last component followed to their end
// (as Windows' profile writer and CreateFileW follow them), relative link targets taken from
// the link's folder. The path itself when it is no link; a link that leads nowhere gives the
// path it leads to, where the file is then created.
bool FinalPath(std::string path, std::string& resolved, std::string& reason) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      resolved = std::move(path);
      return true;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      reason = Reason("follow the link", path, length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    target.resize(static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    path = target.front() == '/' || slash == std::string::npos ? target
                                                               : path.substr(0, slash + 1) + target;
  }
  reason = Reason("follow the link", path, ELOOP);
  return false;
}

// A name for the temporary file, another one on every call: the target's name behind a dot (a
// hidden file, which no `*.lang` search matches) and random letters.
std::string TemporaryName(const std::string& directory, const std::string& name) {
  static unsigned long counter = 0;
  unsigned char random[8] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    const unsigned long mix = static_cast<unsigned long>(::getpid()) * 2654435761ul ^
                              static_cast<unsigned long>(std::time(nullptr));
    for (std::size_t i = 0; i < sizeof random; ++i) {
      random[i] = static_cast<unsigned char>(mix >> (i * 4));
    }
  }
  random[0] = static_cast<unsigned char>(random[0] + ++counter);  // never twice the same
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string temp = directory + "." + name.substr(0, 200) + ".";
  for (const unsigned char r : random) temp += kLetters[r % kLetters.size()];
  return temp + ".tmp";
}

TemporaryNameHook temporaryNameHook = nullptr;

// Sets errno for a step the test's hook makes fail, as the system call would.
bool Injected(FileStep step) {
  if (!Fails(step)) return false;
  errno = step == FileStep::kWrite ? ENOSPC : EIO;
  return true;
}

// Replaces `path` with `bytes`: see ReplaceFileDurably.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason) {
  std::string target;
  if (!FinalPath(path, target, reason)) return false;
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    reason = "cannot replace " + target + ": it is not a regular file";
    return false;
  }
  const auto slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "./" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);

  // Created exclusively and never through a link (O_EXCL fails on any existing name, links
  // included), so nothing planted at the name is written to; another name is tried then.
  std::string temp;
  int created = -1;
  for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
    temp = TemporaryName(directory, name);
    if (temporaryNameHook != nullptr) temporaryNameHook(temp.c_str());
    if (Injected(FileStep::kCreate)) break;
    // 0666 less the umask, as any new file; an existing file's mode is given below, before a
    // byte is written.
    created = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (created < 0 && errno != EEXIST) break;
  }
  if (created < 0) {
    reason = Reason("create a temporary file in", directory, errno);
    return false;
  }
  FileDescriptor fd(created);
  const auto failed = [&](const std::string& what, const std::string& which) {
    reason = Reason(what, which, errno);
    ::unlink(temp.c_str());
    return false;
  };
  if (exists) {
    // The owner kept where the system lets us (root writing a user's file); the mode always.
    if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
      const int ignored = ::fchown(fd.get(), info.st_uid, info.st_gid);
      static_cast<void>(ignored);
    }
    if (Injected(FileStep::kChmod) || ::fchmod(fd.get(), info.st_mode & 07777) != 0) {
      return failed("set the mode of", temp);
    }
  }
  if (!WriteAll(fd.get(), bytes)) return failed("write", temp);
  if (Injected(FileStep::kSync) || ::fsync(fd.get()) != 0) return failed("flush", temp);
  if (Injected(FileStep::kClose) || ::close(fd.release()) != 0) return failed("close", temp);
  if (Injected(FileStep::kRename) || ::rename(temp.c_str(), target.c_str()) != 0) {
    return failed("rename the temporary file to", target);
  }
  // Makes the rename itself durable. The new file is in place whatever this gives: a failure
  // only leaves the rename to the system's next flush of the folder.
  if (!Injected(FileStep::kSyncDirectory)) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
  }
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

void SetTemporaryNameHook(TemporaryNameHook hook) { temporaryNameHook = hook; }

bool ReplaceFileDurably(const LMChar* path, std::string_view bytes, std::string& reason) {
  return ReplaceFile(PathOf(path), bytes, reason);
}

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
  WString value = index_->text->Units(PathOf(key));
  // Windows fills a NUL-terminated buffer of 260 characters: a NUL ends the value.
  value.resize(std::min({value.size(), value.find(LMChar(0)), kMaxPath - 1}));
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
  std::string reason;
  return updated && ReplaceFile(target, *updated, reason);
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
