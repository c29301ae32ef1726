// install_tree.h: end-to-end tests that run inside a fresh install tree.
//
// The library finds its files beside the host's executable, so each TREE_TEST runs in a real
// host executable copied into a new temporary directory: the test binary, started normally,
// creates the directory, copies itself into it and runs only that test there, as a child
// process; the child writes the test's files beside itself, loads the plug-in library from the
// tree through the platform's loader and makes the test's assertions. The parent passes when
// the child does. Trees of passing tests are removed; a failing test's tree is kept and named.
//
//   TREE_TEST(Lookup, EnglishFallback) {
//     tree.Write("Plugins/Demo/Demo_en-us.lang", "<zeltdoc>...</zeltdoc>");
//     auto session = tree.Start(host);
//     EXPECT_EQ(U8(session->service->GetString(...)), "...");
//   }
#ifndef LOCALEMGR_TESTS_HOST_INSTALL_TREE_H
#define LOCALEMGR_TESTS_HOST_INSTALL_TREE_H

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugin_library.h"

namespace lmtest {

// What a program run in the tree gave: its exit status and its output (standard output and
// error together).
struct ProgramResult {
  int status = -1;
  std::string output;
};

// Parses and removes the test-runner options from main's arguments: --lm-child, --lm-bin=DIR,
// --lm-role=ROLE (see InstallTree::RunTestAgainAs), --lm-odd-root, which makes the trees
// under a directory whose name holds blanks and non-ASCII characters, and --lm-compiled, which
// puts the compiled form beside every language file a test writes or copies into its tree (as
// `langconv compile` makes it), so that the library answers from those.
void InitTreeTests(int& argc, char** argv);

// The install tree of the running child.
class InstallTree {
 public:
  InstallTree();

  // The running executable, as the platform reports its path, and the tree's root: its
  // directory.
  const std::filesystem::path& executable() const { return executable_; }
  const std::filesystem::path& root() const { return root_; }
  // The directory the test programs were built into.
  const std::filesystem::path& buildDir() const { return buildDir_; }
  // Root joined with a relative path written with '/' (UTF-8).
  std::filesystem::path Path(const std::string& relative) const;

  // Writes (replacing) a file, creating its directories.
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;  // "<missing>" when absent
  bool Exists(const std::string& relative) const;
  void Remove(const std::string& relative) const;
  // Copies a file built beside the test programs into the tree.
  void CopyFromBuild(const std::string& fileName, const std::string& relative) const;
  // Writes the compiled form beside every language file of the tree that the library can read,
  // as `langconv compile` makes it.
  void CompileLanguageFiles() const;
  // Copies a directory of the build folder, recursively, into the tree.
  void CopyDirectoryFromBuild(const std::string& directory, const std::string& relative) const;
  // Runs a program of the tree and waits for it.
  ProgramResult RunProgram(const std::string& relative, const std::vector<std::string>& args) const;
  // Runs the running test once more, in a copy of this program made at `relative` (so with
  // another executable path, beside which the library then looks for its files), and waits for
  // it: status 0 when the test passed there. The copy's role() is `role`.
  ProgramResult RunTestAgainAs(const std::string& relative, const std::string& role) const;
  // The role this run was given by RunTestAgainAs; empty in the test's own run.
  const std::string& role() const;

  // Copies the plug-in library into Plugins/LocaleMgrPlugin/ (done by Start) and returns its path.
  std::filesystem::path InstallPlugin() const;
  // Installs the plug-in and brings it up for `host`. Fails the test when that does not work.
  std::unique_ptr<PluginSession> Start(FakeHost& host) const;

 private:
  std::filesystem::path executable_;
  std::filesystem::path root_;
  std::filesystem::path buildDir_;
};

// Base of every TREE_TEST: runs Body() in a child inside a fresh tree.
class TreeTest {
 public:
  virtual ~TreeTest() = default;
  void Run();

 protected:
  virtual void Body() = 0;
  InstallTree tree;
  FakeHost host;
};

}  // namespace lmtest

#define TREE_TEST(suite, name)                                        \
  class suite##_##name##_TreeTest final : public ::lmtest::TreeTest { \
   protected:                                                         \
    void Body() override;                                             \
  };                                                                  \
  TEST(suite, name) { suite##_##name##_TreeTest().Run(); }            \
  void suite##_##name##_TreeTest::Body()

#endif  // LOCALEMGR_TESTS_HOST_INSTALL_TREE_H
