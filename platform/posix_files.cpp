// The POSIX layer's reading and durable writing of files (posix_files.h).
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/posix_profile.h"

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

Error::Kind KindOf(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:  // a file where the path needs a folder: Windows' "path not found"
      return Error::Kind::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return Error::Kind::kPermissionDenied;
    case EISDIR:
      return Error::Kind::kIsDirectory;
    case ENAMETOOLONG:
    case EILSEQ:
      return Error::Kind::kInvalidData;
    default:
      return Error::Kind::kOther;
  }
}

// The layer's own refusal of a file that is no regular file.
Error NotRegularFile(std::string context, const struct stat& info) {
  return Error{S_ISDIR(info.st_mode) ? Error::Kind::kIsDirectory : Error::Kind::kNotRegularFile, 0,
               std::move(context), "it is not a regular file"};
}

// Reads the whole file straight into `bytes`: sized by fstat, so a file that does not change
// meanwhile takes one read and no copy. A file that grows or shrinks on the way is still read
// to its end.
bool ReadAll(int fd, const std::string& path, std::string& bytes, Error& error) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    error = PosixError("read " + path, errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = NotRegularFile("read " + path, info);
    return false;
  }
  const auto failed = [&] {
    error = PosixError("read " + path, errno);
    return false;
  };
  bytes.clear();
  bytes.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      // Full as the size said: one more read tells the end from a file that grew.
      char more[4096];
      const ssize_t got = ::read(fd, more, sizeof more);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return failed();
      if (got == 0) return true;
      bytes.append(more, static_cast<std::size_t>(got));
      filled = bytes.size();
      bytes.resize(filled + filled / 2);  // grown once: room for more of the same
      continue;
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed();
    if (got == 0) {
      bytes.resize(filled);  // shrunk since fstat
      return true;
    }
    filled += static_cast<std::size_t>(got);
  }
}

bool WriteAll(const FileCalls& calls, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = calls.Write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put == 0) errno = ENOSPC;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// The file a path finally names: symbolic links in its last component followed to their end
// (as Windows' profile writer and CreateFileW follow them), relative link targets taken from
// the link's folder. The path itself when it is no link; a link that leads nowhere gives the
// path it leads to, where the file is then created.
bool FinalPath(std::string path, std::string& resolved, Error& error) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      resolved = std::move(path);
      return true;
    }
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      error = PosixError("follow the link " + path, length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    target.resize(static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    path = target.front() == '/' || slash == std::string::npos ? target
                                                               : path.substr(0, slash + 1) + target;
  }
  error = PosixError("follow the link " + path, ELOOP);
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

}  // namespace

Error PosixError(std::string context, int code) {
  return Error{KindOf(code), code, std::move(context), std::generic_category().message(code)};
}

int FileCalls::Create(const char* path, mode_t mode) const {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}
int FileCalls::Chmod(int fd, mode_t mode) const { return ::fchmod(fd, mode); }
ssize_t FileCalls::Write(int fd, const void* data, std::size_t size) const {
  return ::write(fd, data, size);
}
int FileCalls::Sync(int fd) const { return ::fsync(fd); }
int FileCalls::Close(int fd) const { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) const { return ::rename(from, to); }
void FileCalls::SyncDirectory(const char* path) const {
  FileDescriptor dir(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

const FileCalls& SystemFileCalls() {
  static const FileCalls calls;
  return calls;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, Error& error) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; ReadAll then turns it down as
  // not a regular file. Reads of a regular file are not affected.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    error = PosixError("open " + path, errno);
    return false;
  }
  return ReadAll(fd.get(), path, bytes, error);
}

int OpenToRead(const std::string& path, const char* verb, struct stat& info, Error& error) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; it is turned down below.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    error = PosixError("open " + path, errno);
    return -1;
  }
  if (::fstat(fd.get(), &info) != 0) {
    error = PosixError(verb + (" " + path), errno);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = NotRegularFile(verb + (" " + path), info);
    return -1;
  }
  return fd.release();
}

bool MapFileBytes(const std::string& path, const void*& view, std::size_t& size,
                  std::int64_t& modified, Error& error) {
  struct stat info {};
  FileDescriptor fd(OpenToRead(path, "map", info, error));
  if (fd.get() < 0) return false;
  if (static_cast<std::uintmax_t>(info.st_size) > SIZE_MAX / 2) {
    error = PosixError("map " + path, EFBIG);
    return false;
  }
  modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  size = static_cast<std::size_t>(info.st_size);
  view = nullptr;
  if (size == 0) return true;  // mmap refuses a length of 0
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
  if (mapped == MAP_FAILED) {
    error = PosixError("map " + path, errno);
    size = 0;
    return false;
  }
  view = mapped;
  return true;
}

void UnmapFileBytes(const void* view, std::size_t size) noexcept {
  if (view != nullptr) ::munmap(const_cast<void*>(view), size);
}

bool ReplaceFileWith(const FileCalls& calls, const std::string& path, std::string_view bytes,
                     Error& error) {
  std::string target;
  if (!FinalPath(path, target, error)) return false;
  struct stat info {};
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    error = NotRegularFile("replace " + target, info);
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
    // 0666 less the umask, as any new file; an existing file's mode is given below, before a
    // byte is written.
    created = calls.Create(temp.c_str(), 0666);
    if (created < 0 && errno != EEXIST) break;
  }
  if (created < 0) {
    error = PosixError("create a temporary file in " + directory, errno);
    return false;
  }
  FileDescriptor fd(created);
  const auto failed = [&](const std::string& what) {
    error = PosixError(what, errno);
    ::unlink(temp.c_str());
    return false;
  };
  if (exists) {
    // The owner kept where the system lets us (root writing a user's file); the mode always.
    if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
      const int ignored = ::fchown(fd.get(), info.st_uid, info.st_gid);
      static_cast<void>(ignored);
    }
    if (calls.Chmod(fd.get(), info.st_mode & 07777) != 0) return failed("set the mode of " + temp);
  }
  if (!WriteAll(calls, fd.get(), bytes)) return failed("write " + temp);
  if (calls.Sync(fd.get()) != 0) return failed("flush " + temp);
  if (calls.Close(fd.release()) != 0) return failed("close " + temp);
  if (calls.Rename(temp.c_str(), target.c_str()) != 0) {
    return failed("rename the temporary file to " + target);
  }
  // Makes the rename itself durable. The new file is in place whatever this gives: a failure
  // only leaves the rename to the system's next flush of the folder.
  calls.SyncDirectory(directory.c_str());
  return true;
}

bool WriteProfileWith(const FileCalls& calls, const std::string& path, std::string_view section,
                      std::string_view key, std::string_view value, Error& error) {
  std::string file;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    // A read-only file is not written, as Windows refuses to open it for writing (root would
    // not be stopped by the permission bits, so they are checked here).
    if ((info.st_mode & S_IWUSR) == 0) {
      error = PosixError("write " + path, EACCES);
      return false;
    }
    if (!ReadFileBytes(path, file, error)) return false;
  } else if (errno != ENOENT) {
    error = PosixError("write " + path, errno);
    return false;
  }
  const auto updated = WriteProfileText(file, section, key, value);
  if (!updated) {
    error = Error{Error::Kind::kInvalidData, 0, "write " + path,
                  "the names or the value cannot be written as a profile line"};
    return false;
  }
  return ReplaceFileWith(calls, path, *updated, error);
}

}  // namespace lm::platform
