// What only the POSIX layer has to decide: names Windows cannot hold, links, file modes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/unicode.h"

namespace lm::platform {
namespace {

namespace fs = std::filesystem;

// Each test works in its own new directory: names are joined to root_ for std::filesystem, and
// Path turns the same joined name into the UTF-16 the platform layer takes.
class PosixDir : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "lm-posix-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs the mutable buffer, and root_ can only
    // be set from name afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void Touch(const std::string& name) const { std::ofstream(root_ / name) << "x"; }
  WString Path(const std::string& name) const { return Utf8ToUtf16((root_ / name).string()); }
  std::vector<std::string> Find(const std::string& pattern) const {
    std::vector<std::string> names;
    for (const WString& name : FindFiles(Path(pattern).c_str())) names.push_back(Utf16ToUtf8(name));
    return names;
  }

  fs::path root_;
};

TEST_F(PosixDir, SearchLeavesOutNamesWindowsCannotHoldAndDanglingLinks) {
  // Nine of these eleven names must be left out. Eight hold a character Windows forbids, and the
  // byte 0xFF is not valid UTF-8, so that name has no exact UTF-16 form.
  for (const char* name :
       {"ok.lang", "tab\t.lang", "back\\slash.lang", "colon:.lang", "q?.lang", "star*.lang",
        "quote\".lang", "lt<.lang", "pipe|.lang", "bad\xFF.lang", "caf\xC3\xA9.lang"}) {
    Touch(name);
  }
  fs::create_symlink(root_ / "ok.lang", root_ / "link.lang");
  fs::create_symlink(root_ / "missing", root_ / "dangling.lang");
  EXPECT_EQ(Find("*.lang"), (std::vector<std::string>{"caf\xC3\xA9.lang", "link.lang", "ok.lang"}));
}

TEST_F(PosixDir, RelativePatternSearchesTheCurrentDirectory) {
  Touch("a.lang");
  Touch("b.txt");
  const fs::path before = fs::current_path();
  // The current directory belongs to the whole process, so it is restored before the check and
  // before TearDown removes root_.
  fs::current_path(root_);
  const std::vector<WString> found = FindFiles(u"*.lang");
  fs::current_path(before);
  EXPECT_EQ(found, std::vector<WString>{u"a.lang"});
}

TEST_F(PosixDir, ProfileWriteKeepsModeAndLeavesNoTemporaryFile) {
  std::ofstream(root_ / "test.ini") << "[s]\nkey=old\n";
  fs::permissions(root_ / "test.ini", fs::perms(0640));
  ASSERT_TRUE(WriteProfileValue(u"s", u"key", u"new", Path("test.ini").c_str()));
  // A writer that swaps in a new file has to carry 0640 over, or the file would end up with its
  // creation mode.
  EXPECT_EQ(fs::status(root_ / "test.ini").permissions(), fs::perms(0640));
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(root_)) {
    entries.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(entries, std::vector<std::string>{"test.ini"});
}

TEST_F(PosixDir, ProfileWriteRefusesDirectoriesAndLineBreaks) {
  fs::create_directory(root_ / "folder.ini");
  Error error;
  EXPECT_FALSE(WriteProfileValue(u"s", u"key", u"v", Path("folder.ini").c_str(), error));
  EXPECT_EQ(error.kind, Error::Kind::kIsDirectory) << error.Text();
  // Written as it stands, this value would put b=c on a line of its own and so add a second key.
  EXPECT_FALSE(WriteProfileValue(u"s", u"key", u"a\nb=c", Path("new.ini").c_str(), error));
  EXPECT_EQ(error.kind, Error::Kind::kInvalidData) << error.Text();
  EXPECT_FALSE(fs::exists(root_ / "new.ini"));
}

// The kinds only POSIX gives a test: a pipe, a name too long, and a file the user may not read
// (root reads every file, so the read is made by an unprivileged child then).
TEST_F(PosixDir, ReadWholeFileSaysWhyNot) {
  // No process writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of failing.
  ASSERT_EQ(::mkfifo((root_ / "pipe.lang").c_str(), 0644), 0);
  std::string bytes;
  Error error;
  EXPECT_FALSE(ReadWholeFile(Path("pipe.lang").c_str(), bytes, error));
  EXPECT_EQ(error.kind, Error::Kind::kNotRegularFile) << error.Text();
  EXPECT_FALSE(ReadWholeFile(Path(std::string(300, 'x')).c_str(), bytes, error));
  EXPECT_EQ(error.kind, Error::Kind::kInvalidData) << error.Text();
  EXPECT_EQ(error.code, ENAMETOOLONG);

  // mkdtemp makes the directory 0700. Without this change the child would be refused at the
  // directory, and the test would pass without trying the file's own mode.
  fs::permissions(root_, fs::perms(0755));  // the child may reach the file, not read it
  std::ofstream(root_ / "secret.lang") << "<a/>";
  fs::permissions(root_ / "secret.lang", fs::perms::none);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it. Exit code
    // 100 means the privileges could not be dropped, 101 that the read succeeded; otherwise the
    // code is the error kind. _exit keeps the child from running the parent's test teardown and
    // exit handlers.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    Error denied;
    std::string read;
    const bool ok = ReadWholeFile(Path("secret.lang").c_str(), read, denied);
    ::_exit(ok ? 101 : static_cast<int>(denied.kind));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Error::Kind::kPermissionDenied));
}

// A file is read by the size fstat gives, and then to its end: sizes around the read sizes,
// and files whose size says nothing (proc files report 0) come back whole.
TEST_F(PosixDir, ReadWholeFileTakesEveryByteWhateverTheSizeSays) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{4096},
                                 std::size_t{4097}, std::size_t{65536}, std::size_t{1000003}}) {
    std::string bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes, so a misplaced block could go unnoticed. With i / 251
    // added, byte 0 is 0 but byte 4096 is 16.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    std::ofstream(root_ / "data.bin", std::ios::binary) << bytes;
    // The old content must be replaced, not appended to.
    std::string read = "stale";
    ASSERT_TRUE(ReadWholeFile(Path("data.bin").c_str(), read)) << size;
    EXPECT_EQ(read, bytes) << size;
  }
  for (const char* name : {"/proc/self/cmdline", "/proc/self/environ"}) {
    std::ostringstream expectedStream;
    expectedStream << std::ifstream(name, std::ios::binary).rdbuf();
    const std::string expected = expectedStream.str();
    // Two empty strings would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty()) << name;
    std::string read;
    ASSERT_TRUE(ReadWholeFile(Utf8ToUtf16(name).c_str(), read)) << name;
    EXPECT_EQ(read, expected) << name;
  }
}

TEST(PosixCodePages, OnlyUtf8CodePagesConvert) {
  WString wide;
  std::string narrow;
  // Even plain ASCII is refused under 1252: the code page decides, not the text.
  EXPECT_FALSE(MultiByteToWide("a", 1252, wide));
  EXPECT_FALSE(WideToMultiByte(u"a", 1252, narrow));
  ASSERT_TRUE(MultiByteToWide("\xC3\xA9", kAnsiCodePage, wide));
  EXPECT_EQ(wide, u"\u00E9");
  ASSERT_TRUE(WideToMultiByte(u"\u00E9", kAnsiCodePage, narrow));
  EXPECT_EQ(narrow, "\xC3\xA9");
}

}  // namespace
}  // namespace lm::platform
