// The platform layer on Windows: thin wrappers over the Win32 operations the library needs.
// Every call goes to the W form of the API explicitly; UNICODE is not relied upon. The profile
// reading is in win32_profile.cpp.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace lm::platform {

namespace {

// The outcome of a Win32 call as the layer reports it: true on success, false on failure. The
// file operations that take an Error fill it from GetLastError (WindowsError below).
bool Succeeded(BOOL result) { return result != FALSE; }

// A handle from CreateFileW, closed when the object goes.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (IsOpen()) ::CloseHandle(handle_);
  }
  FileHandle(FileHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
  // Closes the handle now: false when CloseHandle fails (GetLastError says why).
  bool Close() {
    const bool closed = Succeeded(::CloseHandle(handle_));
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// A search handle from FindFirstFileW, closed with FindClose when the object goes.
class FindHandle {
 public:
  FindHandle(const LMChar* pattern, WIN32_FIND_DATAW& data)
      : handle_(::FindFirstFileW(pattern, &data)) {}
  ~FindHandle() {
    if (IsOpen()) ::FindClose(handle_);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

constexpr DWORD kBufferChars = static_cast<DWORD>(kMaxPath);

// A drive path ("C:\..."), or a UNC or device path ("\\server\share\...", "\\?\...").
bool IsFullPath(WStringView path) {
  const auto isSlash = [](LMChar c) { return c == L'\\' || c == L'/'; };
  if (path.size() >= 3 && path[1] == L':' && isSlash(path[2])) {
    const LMChar drive = path[0];
    return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  }
  return path.size() >= 3 && isSlash(path[0]) && isSlash(path[1]);
}

// The system's message for an error code, in UTF-8, without its line break.
std::string SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  std::string utf8;
  if (text.empty() || !WideToMultiByte(text.c_str(), kUtf8CodePage, utf8) || utf8.empty()) {
    utf8 = "error " + std::to_string(code);
  }
  return utf8;
}

std::string Utf8Of(const std::wstring& text) {
  std::string utf8;
  WideToMultiByte(text.c_str(), kUtf8CodePage, utf8);
  return utf8;
}

Error::Kind KindOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return Error::Kind::kNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return Error::Kind::kPermissionDenied;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DATA:
    case ERROR_NO_UNICODE_TRANSLATION:
      return Error::Kind::kInvalidData;
    default:
      return Error::Kind::kOther;
  }
}

// The Error for `code` after trying `context` on `path`: its kind, the code, and the system's
// message. Windows refuses to open a folder as a file with ERROR_ACCESS_DENIED; a folder at the
// path makes that "is a directory", as on POSIX.
Error WindowsError(const char* context, const std::wstring& path, DWORD code) {
  Error error{KindOf(code), static_cast<long>(code), std::string(context) + " " + Utf8Of(path),
              SystemMessage(code)};
  if (code == ERROR_ACCESS_DENIED) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      error.kind = Error::Kind::kIsDirectory;
    }
  }
  return error;
}

// The error of the last call that failed on `path`.
Error LastError(const char* context, const std::wstring& path) {
  return WindowsError(context, path, ::GetLastError());
}

// The file `path` finally names, links followed (GetFinalPathNameByHandleW); the path itself
// when it names nothing yet.
std::wstring FinalPath(const std::wstring& path) {
  const FileHandle file(::CreateFileW(path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsOpen()) return path;
  std::wstring final(1024, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(
        file.get(), final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (length == 0) return path;
    if (length < final.size()) {
      final.resize(length);
      return final;
    }
    final.resize(length + 1);
  }
}

// A name for the temporary file, another one on every call: the target's name behind a dot and
// letters from the clock, the process and a counter.
std::wstring TemporaryName(const std::wstring& directory, const std::wstring& name) {
  static unsigned long counter = 0;
  LARGE_INTEGER clock{};
  ::QueryPerformanceCounter(&clock);
  std::uint64_t mix = static_cast<std::uint64_t>(clock.QuadPart) * 6364136223846793005ull ^
                      (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^ ++counter;
  std::wstring temp = directory + L"." + name.substr(0, 200) + L".";
  for (int i = 0; i < 8; ++i, mix /= 36) {
    temp += L"abcdefghijklmnopqrstuvwxyz0123456789"[mix % 36];
  }
  return temp + L".tmp";
}

}  // namespace

bool ReplaceFileDurably(const LMChar* path, std::string_view bytes, Error& error) {
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "replace a file", "no path"};
    return false;
  }
  const std::wstring target = FinalPath(path);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    error = Error{(attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Error::Kind::kIsDirectory
                                                               : Error::Kind::kNotRegularFile,
                  0, "replace " + Utf8Of(target), "it is not a regular file"};
    return false;
  }
  const auto slash = target.find_last_of(L"\\/");
  const std::wstring directory = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  const std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);

  // CREATE_NEW fails on any existing name, a link's too: nothing planted there is opened.
  std::wstring temp;
  HANDLE created = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
    temp = TemporaryName(directory, name);
    created = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD code = ::GetLastError();
    if (created == INVALID_HANDLE_VALUE && code != ERROR_FILE_EXISTS &&
        code != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (created == INVALID_HANDLE_VALUE) {
    error = LastError("create a temporary file in", directory.empty() ? L"." : directory);
    return false;
  }
  FileHandle file(created);
  const auto failed = [&](const char* what, const std::wstring& which) {
    error = LastError(what, which);
    return false;
  };
  bool written = true;
  for (std::string_view rest = bytes; written && !rest.empty();) {
    const DWORD ask = rest.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(rest.size());
    DWORD put = 0;
    written = Succeeded(::WriteFile(file.get(), rest.data(), ask, &put, nullptr)) && put > 0;
    if (written) rest.remove_prefix(put);
  }
  bool ok = written || failed("write", temp);
  if (ok && !Succeeded(::FlushFileBuffers(file.get()))) ok = failed("flush", temp);
  if (!file.Close() && ok) ok = failed("close", temp);
  if (ok && !Succeeded(::MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
    ok = failed("rename the temporary file to", target);
  }
  if (!ok) ::DeleteFileW(temp.c_str());
  return ok;
}

bool GetExecutablePath(WString& path) {
  wchar_t buffer[kMaxPath] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, kBufferChars);
  // 0 is failure; a full buffer means the path was cut.
  if (length == 0 || length >= kBufferChars) return false;
  path.assign(buffer, length);
  return true;
}

bool WriteProfileValue(const LMChar* section, const LMChar* key, const LMChar* value,
                       const LMChar* path, Error& error) {
  // A null key or value would delete the section or the key instead of writing.
  if (section == nullptr || key == nullptr || path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, "write a profile value", "no section, key or path"};
    return false;
  }
  if (Succeeded(::WritePrivateProfileStringW(section, key, value != nullptr ? value : L"", path))) {
    return true;
  }
  error = LastError("write", path);
  return false;
}

bool PathExists(const LMChar* path) {
  return path != nullptr && ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool ResetFileAttributes(const LMChar* path) {
  return path != nullptr && Succeeded(::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL));
}

bool MultiByteToWide(const char* text, unsigned codePage, WString& out) {
  if (text == nullptr) return false;
  const int length = ::MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  if (length <= 0) return false;
  WString buffer(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(codePage, 0, text, -1, buffer.data(), length) == 0) return false;
  buffer.resize(WStringView(buffer.c_str()).size());
  out = std::move(buffer);
  return true;
}

bool WideToMultiByte(const LMChar* text, unsigned codePage, std::string& out) {
  if (text == nullptr) return false;
  const int length = ::WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return false;
  std::string buffer(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(codePage, 0, text, -1, buffer.data(), length, nullptr, nullptr) == 0) {
    return false;
  }
  buffer.resize(std::string_view(buffer.c_str()).size());
  out = std::move(buffer);
  return true;
}

std::vector<WString> FindFiles(const LMChar* pattern) {
  std::vector<WString> names;
  if (pattern == nullptr) return names;
  WIN32_FIND_DATAW data{};
  const FindHandle search(pattern, data);
  if (!search.IsOpen()) return names;
  do {
    const WStringView name = data.cFileName;
    if (name != L"." && name != L"..") names.emplace_back(name);
  } while (Succeeded(::FindNextFileW(search.get(), &data)));
  return names;
}

namespace {

// Opens `path` to be read whole: a regular file on disk (a folder, a pipe or a device is
// refused) whose size, put into `size`, fits in memory. A handle that is not open on failure,
// with `error` saying why; `verb` ("read", "map") names what was asked.
FileHandle OpenToRead(const LMChar* path, const char* verb, std::size_t& size, Error& error) {
  if (path == nullptr) {
    error = Error{Error::Kind::kInvalidData, 0, std::string(verb) + " a file", "no path"};
    return FileHandle(INVALID_HANDLE_VALUE);
  }
  // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open at all.
  FileHandle file(::CreateFileW(path, GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    error = LastError("open", path);
    return file;
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
    error = Error{Error::Kind::kNotRegularFile, 0, std::string(verb) + " " + Utf8Of(path),
                  "it is not a regular file"};
    return FileHandle(INVALID_HANDLE_VALUE);
  }
  LARGE_INTEGER length{};
  if (!Succeeded(::GetFileSizeEx(file.get(), &length))) {
    error = LastError(verb, path);
    return FileHandle(INVALID_HANDLE_VALUE);
  }
  if (length.QuadPart < 0 ||
      static_cast<std::uint64_t>(length.QuadPart) > std::numeric_limits<std::size_t>::max() / 2) {
    error = WindowsError(verb, path, ERROR_NOT_ENOUGH_MEMORY);
    return FileHandle(INVALID_HANDLE_VALUE);
  }
  size = static_cast<std::size_t>(length.QuadPart);
  return file;
}

}  // namespace

bool ReadWholeFile(const LMChar* path, std::string& bytes, Error& error) {
  std::size_t size = 0;
  const FileHandle file = OpenToRead(path, "read", size, error);
  if (!file.IsOpen()) return false;
  const auto failed = [&](const char* what) {
    error = LastError(what, path);
    return false;
  };
  // Read straight into the result, by the size the file has: one read and no copy while it
  // does not change meanwhile, and still to its end when it grows or shrinks.
  std::string content(size, '\0');
  std::size_t filled = 0;
  for (;;) {
    DWORD got = 0;
    if (filled == content.size()) {
      // Full as the size said: one more read tells the end from a file that grew.
      char more[4096];
      if (!Succeeded(::ReadFile(file.get(), more, sizeof more, &got, nullptr))) {
        return failed("read");
      }
      if (got == 0) break;
      content.append(more, got);
      filled = content.size();
      content.resize(filled + filled / 2);  // grown once: room for more of the same
      continue;
    }
    const std::size_t room = content.size() - filled;
    const DWORD ask = room > 0x40000000u ? 0x40000000u : static_cast<DWORD>(room);
    if (!Succeeded(::ReadFile(file.get(), content.data() + filled, ask, &got, nullptr))) {
      return failed("read");
    }
    if (got == 0) break;
    filled += got;
  }
  content.resize(filled);
  bytes = std::move(content);
  return true;
}

bool MappedFile::Open(const LMChar* path, Error& error) {
  Close();
  std::size_t size = 0;
  const FileHandle file = OpenToRead(path, "map", size, error);
  if (!file.IsOpen()) return false;
  const auto failed = [&](const char* what) {
    error = LastError(what, path);
    return false;
  };
  FILETIME written{};
  if (!Succeeded(::GetFileTime(file.get(), nullptr, nullptr, &written))) return failed("map");
  // FILETIME counts 100 ns from 1601-01-01; 11644473600 s lie between that and 1970.
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
  const std::int64_t modified = (ticks - 116444736000000000LL) * 100;
  if (size == 0) {  // a mapping of an empty file is refused
    modified_ = modified;
    return true;
  }
  const FileHandle mapping(::CreateFileMappingW(file.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  if (!mapping.IsOpen()) return failed("map");
  // The view keeps the mapping and the file open; both handles close here.
  const void* view = ::MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr) return failed("map");
  view_ = view;
  size_ = size;
  modified_ = modified;
  return true;
}

void MappedFile::Close() noexcept {
  if (view_ != nullptr) ::UnmapViewOfFile(view_);
  view_ = nullptr;
  size_ = 0;
  modified_ = 0;
}

bool SequentialFile::Open(const LMChar* path, Error& error) {
  Close();
  std::size_t size = 0;
  FileHandle file = OpenToRead(path, "read", size, error);
  if (!file.IsOpen()) return false;
  handle_ = reinterpret_cast<std::intptr_t>(file.release());
  size_ = size;
  return true;
}

void SequentialFile::Close() noexcept {
  if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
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
  const DWORD ask = capacity > 0x40000000u ? 0x40000000u : static_cast<DWORD>(capacity);
  DWORD read = 0;
  if (!Succeeded(::ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, ask, &read, nullptr))) {
    const DWORD code = ::GetLastError();
    error = Error{KindOf(code), static_cast<long>(code), "read a file", SystemMessage(code)};
    return false;
  }
  got = read;
  offset_ += got;
  return true;
}

DynamicLibrary::~DynamicLibrary() { Unload(); }

bool DynamicLibrary::Load(const LMChar* path) {
  Unload();
  if (path == nullptr || !IsFullPath(path)) return false;  // full paths only
  handle_ = ::LoadLibraryW(path);
  return handle_ != nullptr;
}

void* DynamicLibrary::FindEntry(const char* name) const {
  if (handle_ == nullptr || name == nullptr) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void DynamicLibrary::Unload() {
  if (handle_ != nullptr) ::FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

}  // namespace lm::platform
