/*
 * Checks how install directories are put together: from the running executable's location through
 * the free functions, and from a given root through InstallPaths. The expected paths are built
 * with the platform's own separator, and only strings are compared.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace lm {
namespace {

WString Sep() { return WString(1, platform::kPathSeparator); }

TEST(Paths, ModuleDirectoryIsTheExecutablesDirectoryWithItsSeparator) {
  WString exe;
  ASSERT_TRUE(platform::GetExecutablePath(exe));
  const WString dir = GetModuleDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), platform::kPathSeparator);
  // dir must be a prefix of the executable's path with no separator after it, so that only the
  // file name remains: for /opt/x/app, /opt/x/ passes and /opt/ does not.
  EXPECT_EQ(exe.compare(0, dir.size(), dir), 0);
  EXPECT_EQ(exe.find(platform::kPathSeparator, dir.size()), WString::npos);
}

TEST(Paths, PluginDirectory) {
  const WString dir = GetModuleDirectory();
  const WString plugins = dir + LM_TEXT("Plugins") + Sep();
  EXPECT_EQ(GetPluginDirectory(nullptr), plugins);
  // An empty name counts as no name: the Plugins directory itself, without a second separator.
  EXPECT_EQ(GetPluginDirectory(LM_TEXT("")), plugins);
  EXPECT_EQ(GetPluginDirectory(LM_TEXT("XFramePlugin")), plugins + LM_TEXT("XFramePlugin") + Sep());
}

TEST(Paths, AppendPluginDirectoryAppendsToWhatIsThere) {
  WString key = LM_TEXT(">");
  ASSERT_TRUE(AppendPluginDirectory(key, LM_TEXT("M")));
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + a temporary.
  WString expected = LM_TEXT(">");
  expected += GetModuleDirectory() + LM_TEXT("Plugins") + Sep() + LM_TEXT("M") + Sep();
  EXPECT_EQ(key, expected);
}

// A tool's install answers from its own root and leaves the executable's install as it was.
TEST(Paths, InstallPathsOfAnotherRoot) {
  const WString executable = GetModuleDirectory();
  // The root already ends in a separator, because file and directory names are appended straight
  // to it.
  const WString root = WString(LM_TEXT("tree")) + Sep();
  const InstallPaths paths(root);
  EXPECT_EQ(paths.ModuleDirectory(), root);
  EXPECT_EQ(paths.ModuleFile(LM_TEXT("RunInfo.ini")), root + LM_TEXT("RunInfo.ini"));
  const WString plugins = root + LM_TEXT("Plugins") + Sep();
  EXPECT_EQ(paths.PluginDirectory(nullptr), plugins);
  EXPECT_EQ(paths.PluginDirectory(LM_TEXT("M")), plugins + LM_TEXT("M") + Sep());
  WString key = LM_TEXT(">");
  ASSERT_TRUE(paths.AppendPluginDirectory(key, LM_TEXT("M")));
  WString expected = LM_TEXT(">");
  expected += plugins + LM_TEXT("M") + Sep();
  EXPECT_EQ(key, expected);

  EXPECT_EQ(GetModuleDirectory(), executable);
  // Without a root the object describes the executable's install, so it must agree with the free
  // functions.
  const InstallPaths own;
  EXPECT_EQ(own.ModuleDirectory(), executable);
  EXPECT_EQ(own.PluginDirectory(LM_TEXT("M")), GetPluginDirectory(LM_TEXT("M")));
}

}  // namespace
}  // namespace lm
