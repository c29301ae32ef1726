/*
 * Exercises reading and writing profile files, which the library finds by bare name in the module
 * directory. Each test makes ModuleFile objects, which pick a unique name at first; the file
 * appears when Write or WriteProfileString creates it, and the destructor removes it. Results are
 * checked through the library and, where the file itself matters, through its raw bytes and
 * permissions.
 */
#include "support/profile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "support/paths.h"

namespace lm {
namespace {

namespace fs = std::filesystem;

// Turns each char into one unit without decoding, which is right for ASCII only.
WString W(const std::string& ascii) { return WString(ascii.begin(), ascii.end()); }

// A profile file of its own in the module directory (tests run in parallel there), removed
// afterwards.
class ModuleFile {
 public:
  // Has to run inside a test: current_test_info() is null when no test is running.
  ModuleFile() {
    const WString directory = GetModuleDirectory();
    std::random_device random;
    std::ostringstream name;
    name << "lm-profile-" << testing::UnitTest::GetInstance()->current_test_info()->name() << "-"
         << std::hex << ((std::uint64_t{random()} << 32) ^ random()) << ".ini";
    name_ = W(name.str());
    path_ = fs::path(std::u16string(directory.begin(), directory.end())) / name.str();
  }
  ~ModuleFile() {
    std::error_code ignored;
    // Write access is restored first because Windows does not delete a read-only file. Errors are
    // ignored, since the file may never have been created and a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove(path_, ignored);
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  const WString& name() const { return name_; }
  const fs::path& path() const { return path_; }
  // Binary mode keeps the line ends exactly as given. A failed ASSERT_TRUE leaves only this
  // function, not the calling test.
  void Write(const std::string& bytes) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good());
  }
  std::string Read() const {
    std::ifstream in(path_, std::ios::binary);
    std::string bytes;
    char buffer[4096];
    // The last read comes up short and fails, yet gcount() still tells what it got: 5000 bytes
    // arrive as 4096 and then 904, and the read that gives 0 ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return bytes;
  }
  void MakeReadOnly() const {
    fs::permissions(path_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // Looks at the permission bit instead of trying to open the file, because a root user could open
  // it in spite of the bit.
  bool Writable() const {
    return (fs::status(path_).permissions() & fs::perms::owner_write) != fs::perms::none;
  }

 private:
  WString name_;
  fs::path path_;
};

TEST(Profile, WriteThenReadInTheModuleDirectory) {
  ModuleFile file;
  ASSERT_TRUE(
      WriteProfileString(LM_TEXT("language"), LM_TEXT("active"), LM_TEXT("_de-de"), file.name()));
  EXPECT_EQ(ReadProfileString(LM_TEXT("language"), LM_TEXT("active"), file.name()),
            LM_TEXT("_de-de"));
  // An absent key in a section that exists reads as empty.
  EXPECT_EQ(ReadProfileString(LM_TEXT("language"), LM_TEXT("name1"), file.name()), WString());
}

TEST(Profile, MissingFileReadsEmpty) {
  ModuleFile file;
  EXPECT_EQ(ReadProfileString(LM_TEXT("language"), LM_TEXT("active"), file.name()), WString());
}

TEST(Profile, EmptySectionOrKeyReadsEmpty) {
  // Keys outside any section and keys without a name are there to be found if the file were
  // asked with an empty name.
  ModuleFile file;
  file.Write("key=outside\r\n[]\r\nkey=unnamed\r\n[s]\r\n=nameless\r\nkey=v\r\n");
  struct Case {
    const char* section;
    const char* key;
  };
  for (const Case c : {Case{"", "key"}, Case{"s", ""}, Case{"", ""}}) {
    EXPECT_EQ(ReadProfileString(W(c.section), W(c.key), file.name()), WString())
        << "[" << c.section << "] " << c.key;
  }
  EXPECT_EQ(ReadProfileString(LM_TEXT("s"), LM_TEXT("key"), file.name()), LM_TEXT("v"));
}

TEST(Profile, LongValueIsCutTo259) {
  ModuleFile file;
  // The value has 311 characters. A cut one too late would let the y through, and one too early
  // would lose an x.
  const std::string value = std::string(259, 'x') + "yz" + std::string(50, 'w');
  file.Write("[s]\r\nkey=" + value + "\r\n");
  EXPECT_EQ(ReadProfileString(LM_TEXT("s"), LM_TEXT("key"), file.name()), W(value.substr(0, 259)));
}

TEST(Profile, RefusedWritesLeaveTheFileAlone) {
  struct Case {
    const char* label;
    WString section;
    WString key;
    WString value;
  };
  // A line feed let through would add a line of its own, key2=b, to the file. The NUL case gives
  // its length, 3, because a string made from the literal alone would stop at the NUL.
  const Case cases[] = {
      {"empty section", WString(), W("key"), W("v")},
      {"empty key", W("s"), WString(), W("v")},
      {"carriage return", W("s"), W("key"), W("a\rb")},
      {"line feed", W("s"), W("key"), W("a\nkey2=b")},
      {"line break", W("s"), W("key"), W("\r\n")},
      {"nul", W("s"), W("key"), WString(LM_TEXT("a\0b"), 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    {
      // The arguments must be refused before the file is touched: a missing file is not created,
      // and an existing one keeps both its bytes and its read-only state, which an accepted write
      // would clear.
      ModuleFile missing;
      EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value, missing.name()));
      EXPECT_FALSE(fs::exists(missing.path()));
    }
    ModuleFile existing;
    const std::string before = "[s]\r\nkey=old\r\n";
    existing.Write(before);
    existing.MakeReadOnly();
    EXPECT_FALSE(WriteProfileString(c.section, c.key, c.value, existing.name()));
    EXPECT_EQ(existing.Read(), before);
    EXPECT_FALSE(existing.Writable());
  }
}

TEST(Profile, WriteMakesReadOnlyFileWritableForGood) {
  ModuleFile file;
  file.Write("[language]\r\nactive=_en-us\r\n");
  file.MakeReadOnly();
  ASSERT_FALSE(file.Writable());
  ASSERT_TRUE(
      WriteProfileString(LM_TEXT("language"), LM_TEXT("active"), LM_TEXT("_fr-fr"), file.name()));
  EXPECT_TRUE(file.Writable());
  EXPECT_EQ(ReadProfileString(LM_TEXT("language"), LM_TEXT("active"), file.name()),
            LM_TEXT("_fr-fr"));
}

}  // namespace
}  // namespace lm
