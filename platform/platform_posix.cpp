// The platform layer on POSIX: the Windows operations the library needs, with the same
// results. Paths and file names are UTF-8 on this side; profile files are UTF-8 text, or UTF-16
// when they start with its byte-order mark (posix_profile.h).
#include <dirent.h>
#include <dlfcn.h>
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
#include "platform/posix_files.h"
#include "platform/posix_profile.h"
#include "platform/search_rules.h"
#include "platform/unicode.h"

namespace lm::platform {

namespace {

// An open directory stream, closed when the object goes.
class DirectoryStream {
 public:
  // A folder that cannot be opened leaves a null stream, which the caller must test for through
  // get() before reading.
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

// Besides paths, this converts section names, keys and values to the UTF-8 that the profile
// functions take.
std::string PathOf(const LMChar* path) { return Utf16ToUtf8(ViewOf(path)); }

}  // namespace

bool ReplaceFileDurably(const LMChar* path, std::string_view bytes, Error& error) {
  return ReplaceFileWith(SystemFileCalls(), PathOf(path), bytes, error);
}

bool GetExecutablePath(WString& path) {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no NUL and cuts a long target without reporting it. A result that fills the
  // buffer may therefore be a cut path and counts as a failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return false;
  // The limit below counts UTF-16 units, not bytes: a path of 200 two-byte letters is 400 bytes
  // long but only 200 units, and passes.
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
  Error ignored;  // a file that cannot be read has no values
  // The file is read and the section chosen once, here; Value works on that copy and never goes
  // back to the file.
  if (ReadFileBytes(PathOf(path), file, ignored)) index_->text.emplace(file, PathOf(section));
}

ProfileSection::~ProfileSection() = default;

WString ProfileSection::Value(const LMChar* key) const {
  if (!index_->text) return WString();
  // Of the value's length, its first NUL and 259, the smallest wins. A value of 300 units is cut
  // to 259, and one with a NUL at index 4 to 4 units.
  WString value = index_->text->Units(PathOf(key));
  // Windows fills a NUL-terminated buffer of 260 characters: a NUL ends the value.
  value.resize(std::min({value.size(), value.find(LMChar(0)), kMaxPath - 1}));
  return value;
}

WString ReadProfileValue(const LMChar* section, const LMChar* key, const LMChar* path) {
  return ProfileSection(section, path).Value(key);
}

bool WriteProfileValue(const LMChar* section, const LMChar* key, const LMChar* value,
                       const LMChar* path, Error& error) {
  return WriteProfileWith(SystemFileCalls(), PathOf(path), PathOf(section), PathOf(key),
                          PathOf(value), error);
}

bool PathExists(const LMChar* path) {
  // stat follows links, so a link whose target is gone does not exist for this function. A folder
  // on the way that may not be searched gives false as well.
  struct stat info {};
  return ::stat(PathOf(path).c_str(), &info) == 0;
}

bool ResetFileAttributes(const LMChar* path) {
  const std::string target = PathOf(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return false;
  // The mask drops the file-type bits from st_mode and keeps the permission, set-ID and sticky
  // bits. Only the owner gains write access: 0444 becomes 0644.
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
  const WStringView namePattern = slash == WStringView::npos ? full : full.substr(slash + 1);
  const std::string directory =
      slash == WStringView::npos ? std::string("./") : Utf16ToUtf8(full.substr(0, slash + 1));

  std::vector<WString> names;
  DirectoryStream dir(directory);
  if (dir.get() == nullptr) return names;
  // readdir returns null at the end and on an error alike, so an error ends the list early and the
  // names found so far are returned.
  while (const dirent* entry = ::readdir(dir.get())) {
    // This view points into the stream's own entry, which the next readdir may overwrite; `wide`
    // is the copy that outlives the loop step.
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !IsWindowsFileName(name)) continue;
    WString wide = Utf8ToUtf16(name);
    if (!MatchesSearchPattern(namePattern, wide)) continue;
    // stat looks at a link's target, so it fails for a dangling link. It comes after the pattern
    // test, so only matching names cost the extra system call.
    struct stat info {};
    if (::stat((directory + std::string(name)).c_str(), &info) != 0) continue;  // dangling
    names.push_back(std::move(wide));
  }
  // readdir promises no order, so without the sort the result could differ between file systems.
  SortAsNtfsLists(names);
  return names;
}

bool ReadWholeFile(const LMChar* path, std::string& bytes, Error& error) {
  return ReadFileBytes(PathOf(path), bytes, error);
}

bool MappedFile::Open(const LMChar* path, Error& error) {
  Close();
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "map a file", "no path"};
    return false;
  }
  return MapFileBytes(PathOf(path), view_, size_, modified_, error);
}

void MappedFile::Close() noexcept {
  // This is also reached with a null view and size 0, from Open on a fresh object and from the
  // destructor after an earlier Close, so UnmapFileBytes has to accept that pair.
  UnmapFileBytes(view_, size_);
  view_ = nullptr;
  size_ = 0;
  modified_ = 0;
}

bool SequentialFile::Open(const LMChar* path, Error& error) {
  Close();
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "read a file", "no path"};
    return false;
  }
  struct stat info {};
  const int fd = OpenToRead(PathOf(path), "read", info, error);
  if (fd < 0) return false;
  handle_ = fd;
  // The size is taken from the stat data of the open and is not updated; Read does not use it to
  // decide where the file ends.
  size_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

void SequentialFile::Close() noexcept {
  // Descriptor 0 is a valid one, so the test is for not negative; -1 marks a closed object and
  // makes a second Close harmless.
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
  handle_ = -1;
  size_ = 0;
  offset_ = 0;
}

bool SequentialFile::Read(char* buffer, std::size_t capacity, std::size_t& got, Error& error) {
  got = 0;
  if (handle_ < 0) {
    error = Error{Error::Kind::kInvalidData, 0, "read a file", "it is not open"};
    return false;
  }
  for (;;) {
    const ssize_t read = ::read(static_cast<int>(handle_), buffer, capacity);
    // A signal that arrives before any byte was read is no failure, so the same read is tried
    // again.
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) {
      error = PosixError("read", errno);
      return false;
    }
    // A count below capacity does not mean the end, since read may deliver less than asked.
    // Callers go on until `got` is 0.
    got = static_cast<std::size_t>(read);
    offset_ += got;
    return true;
  }
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const LMChar* path) {
  Unload();
  const std::string target = PathOf(path);
  // dlopen looks through the library search path only for a name without a slash, so such a name
  // is refused before the call.
  if (target.find('/') == std::string::npos) return false;  // full paths only
  // RTLD_NOW resolves all undefined symbols at once, so a library with a missing dependency fails
  // here and not at a later call. RTLD_LOCAL keeps its symbols from resolving those of libraries
  // loaded afterwards.
  handle_ = ::dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* DynamicLibrary::FindEntry(const char* name) const {
  return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

void DynamicLibrary::Unload() {
  // Addresses obtained from FindEntry must not be used after this, as dlclose may remove the code
  // from memory.
  if (handle_ != nullptr) ::dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace lm::platform
