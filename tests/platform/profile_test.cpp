// The profile reader and writer of the platform layer against real files.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform_files.h"

namespace lm::platform {
namespace {

TEST_F(PlatformFiles, ProfileWriteCreatesTheFileAndReadsBack) {
  // The platform calls get a pointer into this string, so it has to outlive them.
  const WString file = WideAt("RunInfo.ini");
  ASSERT_TRUE(
      WriteProfileValue(LM_TEXT("language"), LM_TEXT("active"), LM_TEXT("_de-de"), file.c_str()));
  // Looks at the bytes on disk as well as the value read back, so that a mistake shared by writer
  // and reader would still show.
  EXPECT_EQ(ReadBytes(At("RunInfo.ini")), "[language]\r\nactive=_de-de\r\n");
  EXPECT_EQ(ReadProfileValue(LM_TEXT("language"), LM_TEXT("active"), file.c_str()),
            LM_TEXT("_de-de"));
  // Names match without regard to letter case; the file keeps its own spelling.
  ASSERT_TRUE(
      WriteProfileValue(LM_TEXT("LANGUAGE"), LM_TEXT("Active"), LM_TEXT("_fr-fr"), file.c_str()));
  EXPECT_EQ(ReadBytes(At("RunInfo.ini")), "[language]\r\nactive=_fr-fr\r\n");
  EXPECT_EQ(ReadProfileValue(LM_TEXT("Language"), LM_TEXT("ACTIVE"), file.c_str()),
            LM_TEXT("_fr-fr"));
}

TEST_F(PlatformFiles, ProfileReadOfWhatIsNotThereIsEmpty) {
  // name2 stands under [other], so asking for it in [language] shows that the search stops at the
  // end of a section.
  WriteBytes(At("SysConfig.dat"), "[language]\r\nname1=English\r\n[other]\r\nname2=x\r\n");
  const WString file = WideAt("SysConfig.dat");
  const WString missingFile = WideAt("missing.ini");
  // Holds bare pointers: the path strings above must live until the loop is done.
  struct Case {
    const LMChar* section;
    const LMChar* key;
    const LMChar* path;
    const LMChar* expected;
  };
  const Case cases[] = {
      {LM_TEXT("language"), LM_TEXT("name1"), file.c_str(), LM_TEXT("English")},
      {LM_TEXT("language"), LM_TEXT("name2"), file.c_str(), LM_TEXT("")},
      {LM_TEXT("missing"), LM_TEXT("name1"), file.c_str(), LM_TEXT("")},
      {LM_TEXT("language"), LM_TEXT("name1"), missingFile.c_str(), LM_TEXT("")},
  };
  for (const auto& c : cases) {
    // The rows have no names, so a failure is told by section and key. The row for the missing
    // file prints the same pair as the first one.
    EXPECT_EQ(ReadProfileValue(c.section, c.key, c.path), c.expected)
        << "[" << testing::PrintToString(WString(c.section)) << "] "
        << testing::PrintToString(WString(c.key));
  }
  EXPECT_FALSE(fs::exists(At("missing.ini"))) << "reading must not create the file";
}

TEST_F(PlatformFiles, ProfileValueIsCutTo259Characters) {
  WriteBytes(At("RunInfo.ini"), "[language]\r\nactive=" + std::string(300, 'v') + "\r\n");
  const WString value =
      ReadProfileValue(LM_TEXT("language"), LM_TEXT("active"), WideAt("RunInfo.ini").c_str());
  // kMaxPath is 260, so 259 of the 300 characters come back and the last 41 are dropped.
  EXPECT_EQ(value, WString(kMaxPath - 1, LM_TEXT('v')));
}

TEST_F(PlatformFiles, ProfileWriteAfterAttributeResetOfAReadOnlyFile) {
  WriteBytes(At("RunInfo.ini"), "[language]\r\nactive=_en-us\r\n");
  const WString file = WideAt("RunInfo.ini");
  // Takes the owner's write permission away so that ResetFileAttributes has something to undo. A
  // write without that reset is not tested here.
  fs::permissions(At("RunInfo.ini"), fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_TRUE(ResetFileAttributes(file.c_str()));
  ASSERT_TRUE(
      WriteProfileValue(LM_TEXT("language"), LM_TEXT("active"), LM_TEXT("_it-it"), file.c_str()));
  EXPECT_EQ(ReadBytes(At("RunInfo.ini")), "[language]\r\nactive=_it-it\r\n");
}

}  // namespace
}  // namespace lm::platform
