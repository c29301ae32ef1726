// The fake platform holds to the Windows rules the layers above rely on: the search, the
// profile files, path lengths and letter case, the failures and their kinds, the loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocaleMgr/MessageBoxParams.h"
#include "fake/fake_install.h"
#include "platform/platform.h"

namespace lm::platform {
namespace {

using lmtest::kRoot;
using lmtest::U8of;
using lmtest::W16;

// The fixture adds nothing of its own to FakeInstall; it gives these tests a suite name of their
// own.
class FakePlatform : public lmtest::FakeInstall {};

TEST_F(FakePlatform, SearchFollowsFindFirstFile) {
  // The names go in out of order and in mixed case, so the order in the expected lists has to come
  // from the search itself. "A.lang" precedes "a_x.LANG" because '.' (0x2E) sorts before '_'
  // (0x5F).
  for (const char* name : {"b.lang", "A.lang", "c.txt", "a_x.LANG", "noext"}) {
    Write(std::string("Plugins/M/") + name, "x");
  }
  fake::AddFolder(At("Plugins/M/d.lang"));
  // This puts a folder "deeper" into M as well. The folder is listed by "*.*", but e.lang must not
  // turn up under "*.lang", since a search does not go down into folders.
  Write("Plugins/M/deeper/e.lang", "x");
  const struct {
    const char* pattern;
    std::vector<WString> expected;  // NTFS order: upper-cased code units
  } cases[] = {
      {"Plugins/M/*.lang", {u"A.lang", u"a_x.LANG", u"b.lang", u"d.lang"}},
      {"PLUGINS\\m\\*.LANG", {u"A.lang", u"a_x.LANG", u"b.lang", u"d.lang"}},
      {"Plugins/M/?.txt", {u"c.txt"}},
      {"Plugins/M/*.*",
       {u"A.lang", u"a_x.LANG", u"b.lang", u"c.txt", u"d.lang", u"deeper", u"noext"}},
      {"Plugins/M/M*.lang", {}},
      {"Plugins/none/*", {}},
      {"Plugins/M/c.txt/*", {}},
  };
  // No match, a missing folder and a file used as a folder all give the same empty list, so a
  // caller cannot tell them apart by the result.
  for (const auto& c : cases) {
    EXPECT_EQ(FindFiles(At(c.pattern).c_str()), c.expected) << c.pattern;
  }
}

// Win32 file calls take paths of up to 259 units; the executable path is cut at the same size
// and then refused.
TEST_F(FakePlatform, PathsOf260UnitsOrMoreAreRefused) {
  // The filler brings the whole path to exactly 259 units, whatever the length of kRoot; one more
  // 'a' makes 260.
  const WString shortest = kRoot + WString(259 - kRoot.size(), u'a');
  const WString tooLong = shortest + u"a";
  fake::AddFile(shortest, "fits");
  // The file is really there, so the refusals below come from the length alone and not from a
  // missing file.
  fake::AddFile(tooLong, "never reached");
  std::string bytes;
  Error error;
  EXPECT_TRUE(ReadWholeFile(shortest.c_str(), bytes, error));
  EXPECT_FALSE(ReadWholeFile(tooLong.c_str(), bytes, error));
  EXPECT_EQ(error.kind, Error::Kind::kInvalidData);
  EXPECT_FALSE(ReplaceFileDurably(tooLong.c_str(), "x", error));
  // Both listed, as a search lists them; only opening the longer one is refused.
  EXPECT_EQ(FindFiles((kRoot + WString(259 - kRoot.size() - 1, u'a') + u"*").c_str()).size(), 2u);
  // Here the pattern itself has 260 units. It would match both names, so an empty result shows
  // that the limit applies to the pattern too.
  EXPECT_TRUE(FindFiles((kRoot + WString(259 - kRoot.size(), u'a') + u"*").c_str()).empty());

  WString exe;
  fake::SetExecutablePath(shortest);
  EXPECT_TRUE(GetExecutablePath(exe));
  fake::SetExecutablePath(tooLong);
  EXPECT_FALSE(GetExecutablePath(exe));
}

TEST_F(FakePlatform, FailuresHaveTheirKinds) {
  Write("file.xml", "<a/>");
  Write("RunInfo.ini", "[language]\r\nactive=_de-de\r\n");
  fake::SetReadOnly(At("RunInfo.ini"), true);
  fake::AddFolder(At("folder.lang"));
  Write("held/open.lang", "x");
  // The failure is set on the folder and has to reach the file inside it.
  fake::FailAccess(At("held"), Error::Kind::kPermissionDenied);
  // Writing creates a missing file but not a missing folder, which is why only the first row reads
  // with kNotFound and writes with kNone.
  const struct {
    const char* path;
    Error::Kind read;   // ReadWholeFile
    Error::Kind write;  // ReplaceFileDurably
  } cases[] = {
      {"missing.xml", Error::Kind::kNotFound, Error::Kind::kNone},
      {"missing/a.xml", Error::Kind::kNotFound, Error::Kind::kNotFound},
      {"file.xml/a.xml", Error::Kind::kNotFound, Error::Kind::kNotFound},
      {"folder.lang", Error::Kind::kIsDirectory, Error::Kind::kIsDirectory},
      {"RunInfo.ini", Error::Kind::kNone, Error::Kind::kPermissionDenied},
      {"held/open.lang", Error::Kind::kPermissionDenied, Error::Kind::kPermissionDenied},
  };
  // Reading comes before writing in each round: the write creates missing.xml, so in the other
  // order the read would find it.
  for (const auto& c : cases) {
    std::string bytes;
    Error error;
    EXPECT_EQ(ReadWholeFile(At(c.path).c_str(), bytes, error), c.read == Error::Kind::kNone);
    EXPECT_EQ(error.kind, c.read) << c.path << ": " << error.Text();
    // The read may have left its failure here. Without a fresh Error, a write that succeeds, as
    // for missing.xml, could be compared with the old kNotFound.
    error = Error();
    EXPECT_EQ(ReplaceFileDurably(At(c.path).c_str(), "new", error), c.write == Error::Kind::kNone);
    EXPECT_EQ(error.kind, c.write) << c.path << ": " << error.Text();
    if (!error.ok()) {
      // The message must hold the path with the spelling and the slashes of the table.
      EXPECT_NE(error.Text().find(c.path), std::string::npos) << error.Text();
    }
  }
  // The refused write in the loop must not have changed a byte.
  EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=_de-de\r\n");
  EXPECT_FALSE(WriteProfileValue(u"language", u"active", u"_fr-fr", At("RunInfo.ini").c_str()));
  EXPECT_TRUE(ResetFileAttributes(At("RunInfo.ini").c_str()));
  EXPECT_TRUE(WriteProfileValue(u"language", u"active", u"_fr-fr", At("RunInfo.ini").c_str()));
  EXPECT_EQ(Read("RunInfo.ini"), "[language]\r\nactive=_fr-fr\r\n");
  EXPECT_TRUE(PathExists(At("FILE.XML").c_str())) << "letter case does not matter";
  EXPECT_FALSE(PathExists(At("held/open.lang").c_str()));
}

// The reading rules of GetPrivateProfileStringW, through the fake's profile calls.
TEST_F(FakePlatform, ProfileValuesByTheWindowsRules) {
  // The explicit length 9 carries the NUL in "nul=a\0b" into the file; without it the literal
  // would end at "nul=a". The second [language] must stay unseen, and "other" ends the file with
  // neither '=' nor line break.
  Write("RunInfo.ini",
        "active=before any section\r\n[ Language ]\r\n  ACTIVE =  \"_de-de\"  \r\nlong=" +
            std::string(300, 'x') + std::string("\r\nnul=a\0b", 9) +
            "\r\n[language]\r\nactive=second section\r\nother");
  const WString path = At("runinfo.INI");
  const struct {
    const char16_t* section;
    const char16_t* key;
    WString expected;
  } cases[] = {
      {u"language", u"active", u"_de-de"},  // blanks trimmed, quotes off, case ignored
      {u"  language ", u" active", u"_de-de"},
      {u"language", u"long", WString(259, u'x')},  // cut to the buffer
      {u"language", u"nul", u"a"},
      {u"language", u"missing", u""},
      {u"missing", u"active", u""},
      {u"", u"active", u""},
  };
  const ProfileSection section(u"language", path.c_str());
  for (const auto& c : cases) {
    EXPECT_EQ(ReadProfileValue(c.section, c.key, path.c_str()), c.expected) << U8of(c.key);
    // The section object was made for the name "language", so only rows that ask with exactly this
    // name are compared with it.
    if (WStringView(c.section) == u"language") {
      EXPECT_EQ(section.Value(c.key), c.expected);
    }
  }
  EXPECT_EQ(ReadProfileValue(u"language", u"active", At("missing.ini").c_str()), u"");

  // UTF-16 with its byte-order mark, written back in the same form.
  Write("wide.ini", std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0\xE9\0", 18));
  EXPECT_EQ(ReadProfileValue(u"S", u"K", At("wide.ini").c_str()), u"\u00E9");
  ASSERT_TRUE(WriteProfileValue(u"s", u"k", u"v", At("wide.ini").c_str()));
  // The old text had no line break after the value, and the write adds none.
  EXPECT_EQ(Read("wide.ini"), std::string("\xFF\xFE[\0s\0]\0\r\0\n\0k\0=\0v\0", 18));
}

// Only the address of this function is used; the test does not call it.
int32_t Entry(void*, const LMChar*, const LMChar*, uint32_t, MessageBoxParams*) { return 7; }

TEST_F(FakePlatform, LibrariesLoadByFullPathOnly) {
  fake::AddLibrary(At("Box.dll"), {{"Entry", reinterpret_cast<void*>(&Entry)}});
  DynamicLibrary library;
  EXPECT_FALSE(library.Load(u"Box.dll")) << "no search path";
  EXPECT_FALSE(library.Load(At("Other.dll").c_str()));
  ASSERT_TRUE(library.Load(At("BOX.DLL").c_str()));
  // The two refused loads before this one must not have counted.
  EXPECT_EQ(fake::LoadCount(At("Box.dll")), 1);
  EXPECT_EQ(library.FindEntry("Entry"), reinterpret_cast<void*>(&Entry));
  EXPECT_EQ(library.FindEntry("entry"), nullptr) << "entry names are exact";
  library.Unload();
  EXPECT_EQ(fake::LoadCount(At("Box.dll")), 0);
  // After Unload a lookup must give null, not the address found earlier.
  EXPECT_EQ(library.FindEntry("Entry"), nullptr);
}

}  // namespace
}  // namespace lm::platform
