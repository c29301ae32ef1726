// The platform layer against the real file system and loader: the same expectations on Windows
// (the Win32 API, under wine in the cross build) and on POSIX, except where the code pages
// differ on purpose.
#include "platform/platform.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform_files.h"

namespace lm::platform {
namespace {

TEST_F(PlatformFiles, ExistenceAndAttributeReset) {
  WriteBytes(At("RunInfo.ini"), "[language]\r\nactive=_en-us\r\n");
  const WString file = WideAt("RunInfo.ini");
  EXPECT_TRUE(PathExists(file.c_str()));
  EXPECT_TRUE(PathExists(WideOf(dir_).c_str()));
  EXPECT_FALSE(PathExists(WideAt("missing.ini").c_str()));
  EXPECT_FALSE(ResetFileAttributes(WideAt("missing.ini").c_str()));

  // Read-only: the reset gives write permission back.
  fs::permissions(At("RunInfo.ini"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_EQ(fs::status(At("RunInfo.ini")).permissions() & fs::perms::owner_write, fs::perms::none);
  ASSERT_TRUE(ResetFileAttributes(file.c_str()));
  EXPECT_NE(fs::status(At("RunInfo.ini")).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(PlatformFiles, FindFilesMatchesFilesAndDirectoriesWithoutDots) {
  for (const char* name : {"b.lang", "A.lang", "c.txt", "a_x.LANG"}) WriteBytes(At(name), "x");
  fs::create_directory(At("d.lang"));
  struct Case {
    const char* pattern;
    std::vector<WString> expected;  // in the order NTFS gives: upper-cased code units
  };
  const Case cases[] = {
      {"*.lang", {LM_TEXT("A.lang"), LM_TEXT("a_x.LANG"), LM_TEXT("b.lang"), LM_TEXT("d.lang")}},
      {"?.txt", {LM_TEXT("c.txt")}},
      {"*",
       {LM_TEXT("A.lang"), LM_TEXT("a_x.LANG"), LM_TEXT("b.lang"), LM_TEXT("c.txt"),
        LM_TEXT("d.lang")}},
      {"*.none", {}},
      {"missing-dir/*", {}},
  };
  for (const auto& c : cases) {
    const WString pattern = WideOf(dir_) + kPathSeparator + WideOf(fs::path(c.pattern));
    EXPECT_EQ(FindFiles(pattern.c_str()), c.expected) << c.pattern;
  }
}

TEST_F(PlatformFiles, ReadWholeFileTakesEveryByte) {
  const std::string bytes("\xEF\xBB\xBF<a>\r\n\0\x1A\xFF</a>", 15);
  WriteBytes(At("file.xml"), bytes);
  WriteBytes(At("empty.xml"), "");
  std::string read = "untouched";
  ASSERT_TRUE(ReadWholeFile(WideAt("file.xml").c_str(), read));
  EXPECT_EQ(read, bytes);
  ASSERT_TRUE(ReadWholeFile(WideAt("empty.xml").c_str(), read));
  EXPECT_EQ(read, "");

  read = "untouched";
  EXPECT_FALSE(ReadWholeFile(WideOf(dir_).c_str(), read)) << "a directory is no file";
  EXPECT_FALSE(ReadWholeFile(WideAt("missing.xml").c_str(), read));
  EXPECT_EQ(read, "untouched");
}

// A mapping gives the file's bytes, aligned, and its time; replacing the file leaves the mapped
// bytes as they were; what is no file is refused with the kind a read gives.
TEST_F(PlatformFiles, MappedFileGivesTheBytesAndTheTime) {
  const std::string bytes("\xEF\xBB\xBF<a>\r\n\0\x1A\xFF</a>", 15);
  WriteBytes(At("file.lang"), bytes);
  WriteBytes(At("empty.lang"), "");
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  MappedFile mapped;
  Error error;
  ASSERT_TRUE(mapped.Open(WideAt("file.lang").c_str(), error)) << error.Text();
  EXPECT_EQ(std::string(mapped.data(), mapped.size()), bytes);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(mapped.data()) % 8, 0u);
  EXPECT_LT(std::llabs(mapped.ModifiedTime() - now), 3600LL * 1000000000LL) << "within the hour";
  // POSIX replaces the file and keeps the mapped one; Windows refuses to replace a mapped file.
  Error replacing;
  const bool replaced = ReplaceFileDurably(WideAt("file.lang").c_str(), "other", replacing);
#if defined(_WIN32)
  EXPECT_FALSE(replaced);
  EXPECT_EQ(replacing.kind, Error::Kind::kPermissionDenied) << replacing.Text();
#else
  EXPECT_TRUE(replaced) << replacing.Text();
#endif
  EXPECT_EQ(std::string(mapped.data(), mapped.size()), bytes) << "the mapped bytes stay";

  MappedFile empty;
  ASSERT_TRUE(empty.Open(WideAt("empty.lang").c_str(), error));
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(empty.Open(WideAt("missing.lang").c_str(), error));
  EXPECT_EQ(error.kind, Error::Kind::kNotFound);
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_FALSE(empty.Open(WideOf(dir_).c_str(), error)) << "a directory is no file";
  EXPECT_EQ(empty.data(), nullptr);
}

// A file read piece by piece gives every byte once, in order, then 0 at its end; what is no
// file is refused with the kind a whole read gives.
TEST_F(PlatformFiles, SequentialFileReadsEveryBytePieceByPiece) {
  std::string bytes("\xEF\xBB\xBF<a>\r\n\0\x1A\xFF</a>", 15);
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 26);
  WriteBytes(At("file.lang"), bytes);
  WriteBytes(At("empty.lang"), "");
  SequentialFile file;
  Error error;
  ASSERT_TRUE(file.Open(WideAt("file.lang").c_str(), error)) << error.Text();
  EXPECT_EQ(file.size(), bytes.size());
  std::string read;
  char piece[7];
  for (std::size_t got = 0;;) {
    ASSERT_TRUE(file.Read(piece, sizeof piece, got, error)) << error.Text();
    if (got == 0) break;
    EXPECT_LE(got, sizeof piece);
    read.append(piece, got);
  }
  EXPECT_EQ(read, bytes);

  std::size_t got = 1;
  ASSERT_TRUE(file.Open(WideAt("empty.lang").c_str(), error)) << error.Text();
  ASSERT_TRUE(file.Read(piece, sizeof piece, got, error));
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(file.Open(WideAt("missing.lang").c_str(), error));
  EXPECT_EQ(error.kind, Error::Kind::kNotFound);
  EXPECT_FALSE(file.Read(piece, sizeof piece, got, error)) << "nothing is open";
  EXPECT_FALSE(file.Open(WideOf(dir_).c_str(), error)) << "a directory is no file";
  EXPECT_EQ(error.kind, Error::Kind::kIsDirectory);
}

// Why a file cannot be read, the same kind on both platforms: the system's code, the path in
// the context, and the few words a tool names it by.
TEST_F(PlatformFiles, ReadWholeFileSaysWhyNot) {
  WriteBytes(At("file.xml"), "<a/>");
  fs::create_directory(At("folder.lang"));
  const WString sep(1, kPathSeparator);
  const struct {
    const char* name;
    WString path;
    Error::Kind kind;
    const char* words;
  } cases[] = {
      {"missing file", WideAt("missing.xml"), Error::Kind::kNotFound, "it does not exist"},
      {"missing folder", WideAt("missing") + sep + LM_TEXT("a.xml"), Error::Kind::kNotFound,
       "it does not exist"},
      {"a file as a folder", WideAt("file.xml") + sep + LM_TEXT("a.xml"), Error::Kind::kNotFound,
       "it does not exist"},
      {"a folder", WideAt("folder.lang"), Error::Kind::kIsDirectory, "it is a directory"},
  };
  for (const auto& c : cases) {
    std::string bytes = "untouched";
    Error error;
    EXPECT_FALSE(ReadWholeFile(c.path.c_str(), bytes, error)) << c.name;
    EXPECT_EQ(bytes, "untouched") << c.name;
    EXPECT_EQ(error.kind, c.kind) << c.name << ": " << error.Text();
    EXPECT_EQ(Describe(error), c.words) << c.name;
    std::string path;
    ASSERT_TRUE(WideToMultiByte(c.path.c_str(), kUtf8CodePage, path));
    EXPECT_NE(error.Text().find(path), std::string::npos) << error.Text();
    EXPECT_FALSE(error.message.empty()) << c.name;
  }
  Error error;
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(WideAt("file.xml").c_str(), bytes, error));
  EXPECT_TRUE(error.ok());

#if defined(_WIN32)
  // A file another program holds open without sharing it: a sharing violation, which counts as
  // permission denied.
  const HANDLE held = ::CreateFileW(WideAt("file.xml").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReadWholeFile(WideAt("file.xml").c_str(), bytes, error));
  ::CloseHandle(held);
  EXPECT_EQ(error.kind, Error::Kind::kPermissionDenied) << error.Text();
  EXPECT_EQ(error.code, static_cast<long>(ERROR_SHARING_VIOLATION));
#endif
}

// The durable replace on both platforms: a new file, a replaced one, nothing else left in the
// folder; a missing folder and a folder as the target refused with a reason.
TEST_F(PlatformFiles, ReplaceFileDurablyReplacesAndSaysWhyNot) {
  Error error;
  ASSERT_TRUE(ReplaceFileDurably(WideAt("out.txt").c_str(), "first", error)) << error.Text();
  EXPECT_EQ(ReadBytes(At("out.txt")), "first");
  const std::string big(300000, 'x');
  ASSERT_TRUE(ReplaceFileDurably(WideAt("out.txt").c_str(), big, error)) << error.Text();
  EXPECT_EQ(ReadBytes(At("out.txt")), big);
  ASSERT_TRUE(ReplaceFileDurably(WideAt("out.txt").c_str(), "", error)) << error.Text();
  EXPECT_EQ(ReadBytes(At("out.txt")), "");
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(dir_)) entries.push_back(entry.path());
  EXPECT_EQ(entries, std::vector<fs::path>{At("out.txt")});

  const WString missing = WideAt("missing") + kPathSeparator + LM_TEXT("out.txt");
  EXPECT_FALSE(ReplaceFileDurably(missing.c_str(), "x", error));
  EXPECT_EQ(error.Text().rfind("cannot create a temporary file in ", 0), 0u) << error.Text();
  EXPECT_EQ(error.kind, Error::Kind::kNotFound) << error.Text();
  fs::create_directory(At("folder"));
  EXPECT_FALSE(ReplaceFileDurably(WideAt("folder").c_str(), "x", error));
  EXPECT_NE(error.Text().find("not a regular file"), std::string::npos) << error.Text();
  EXPECT_EQ(error.kind, Error::Kind::kIsDirectory);
  EXPECT_TRUE(fs::is_directory(At("folder")));

#if !defined(_WIN32)
  // The profile writer: a read-only file refused as Windows refuses it (wine run as root, as the
  // tests are, writes it anyway).
  WriteBytes(At("RunInfo.ini"), "[s]\r\nkey=old\r\n");
  fs::permissions(At("RunInfo.ini"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(WriteProfileValue(LM_TEXT("s"), LM_TEXT("key"), LM_TEXT("new"),
                                 WideAt("RunInfo.ini").c_str(), error));
  EXPECT_EQ(error.kind, Error::Kind::kPermissionDenied) << error.Text();
#endif
}

// The test program and the plug-in are built into the same directory.
WString BuiltPluginPath() {
  WString exe;
  if (!GetExecutablePath(exe)) return WString();
#if defined(_WIN32)
  const LMChar* const file = LM_TEXT("LocaleMgrPlugin.dll");
#else
  const LMChar* const file = LM_TEXT("LocaleMgrPlugin.so");
#endif
  return exe.substr(0, exe.rfind(kPathSeparator) + 1) + file;
}

TEST(PlatformLibrary, LoadsByFullPathAndFindsTheEntry) {
  const WString path = BuiltPluginPath();
  ASSERT_FALSE(path.empty());
  DynamicLibrary library;
  ASSERT_TRUE(library.Load(path.c_str()));
  EXPECT_TRUE(library.IsLoaded());
  EXPECT_NE(library.FindEntry("CreatePlugin"), nullptr);
  EXPECT_EQ(library.FindEntry("NoSuchEntry"), nullptr);
  library.Unload();
  EXPECT_FALSE(library.IsLoaded());
  EXPECT_EQ(library.FindEntry("CreatePlugin"), nullptr);
}

TEST(PlatformLibrary, RefusesWhatIsNoLoadableFileByFullPath) {
  const WString path = BuiltPluginPath();
  const WString name = path.substr(path.rfind(kPathSeparator) + 1);
  const WString missing = path.substr(0, path.rfind(kPathSeparator) + 1) + LM_TEXT("Missing.dll");
  for (const WString& candidate : {name, missing, WString()}) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Load(candidate.c_str())) << testing::PrintToString(candidate);
    EXPECT_FALSE(library.IsLoaded());
  }
}

TEST(PlatformText, InvalidInputIsReplacedNotRejected) {
  struct Case {
    const char* what;
    std::string narrow;
    WString wide;
  };
  const WString replacement(1, LMChar(0xFFFD));
  const Case cases[] = {
      {"a lone continuation byte", "a\x80z", LM_TEXT("a") + replacement + LM_TEXT("z")},
      {"a byte never in UTF-8", "\xFF", replacement},
      {"a sequence cut short", "a\xE2\x82", LM_TEXT("a") + replacement},
  };
  for (const auto& c : cases) {
    WString wide;
    ASSERT_TRUE(MultiByteToWide(c.narrow.c_str(), kUtf8CodePage, wide)) << c.what;
    EXPECT_EQ(wide, c.wide) << c.what;
  }
  // An unpaired surrogate becomes U+FFFD in UTF-8.
  for (const LMChar surrogate : {LMChar(0xD800), LMChar(0xDC00)}) {
    const WString text = {LM_TEXT('a'), surrogate, LM_TEXT('z')};
    std::string narrow;
    ASSERT_TRUE(WideToMultiByte(text.c_str(), kUtf8CodePage, narrow));
    EXPECT_EQ(narrow, "a\xEF\xBF\xBDz");
  }
}

TEST(PlatformText, AnsiCodePage) {
  // The tests pin the ANSI code page to 1252 on Windows; on POSIX code page 0 is UTF-8.
  struct Case {
    const char* what;
    std::string narrow;
    WString wide;
  };
#if defined(_WIN32)
  const Case cases[] = {
      {"e acute", "\xE9", WString(1, LMChar(0xE9))},
      {"the euro sign, 0x80 only in 1252", "\x80", WString(1, LMChar(0x20AC))},
  };
#else
  const Case cases[] = {
      {"e acute", "\xC3\xA9", WString(1, LMChar(0xE9))},
      {"the euro sign", "\xE2\x82\xAC", WString(1, LMChar(0x20AC))},
  };
#endif
  for (const auto& c : cases) {
    WString wide;
    ASSERT_TRUE(MultiByteToWide(c.narrow.c_str(), kAnsiCodePage, wide)) << c.what;
    EXPECT_EQ(wide, c.wide) << c.what;
    std::string narrow;
    ASSERT_TRUE(WideToMultiByte(c.wide.c_str(), kAnsiCodePage, narrow)) << c.what;
    EXPECT_EQ(narrow, c.narrow) << c.what;
  }
}

}  // namespace
}  // namespace lm::platform
