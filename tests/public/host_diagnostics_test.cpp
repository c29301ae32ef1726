// The host layer's diagnostics: each mistake a host developer makes says so, through the
// callback and on standard error with LOCALEMGR_DEBUG; a Load on a tree without the framework's
// language files fails with its reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"
#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;
using localemgr::DiagnosticKind;

namespace {

void WriteEditor(const InstallTree& tree) {
  tree.Write(LangPath("XFramePlugin", "_en-us"), LangFile(Item("IDS_LANGUAGE_NAME", "English")));
  tree.Write(LangPath("Editor", "_en-us"),
             LangFile(Item("IDS_TITLE", "Editor") + Item("IDS_COUNT", "%d lines, %d words") +
                      Item("IDS_FILES:other", "%d files")));
}

// LOCALEMGR_DEBUG set to `value`; empty: unset (or empty, where the system cannot unset).
void SetDebug(const char* value) {
#if defined(_WIN32)
  ::_putenv_s("LOCALEMGR_DEBUG", value);
#else
  if (*value != 0) {
    ::setenv("LOCALEMGR_DEBUG", value, 1);
  } else {
    ::unsetenv("LOCALEMGR_DEBUG");
  }
#endif
}

}  // namespace

TREE_TEST(HostLayer, EachMistakeGivesItsDiagnostic) {
  WriteEditor(tree);
  tree.InstallPlugin();
  localemgr::Locale locale;
  std::vector<localemgr::Diagnostic> reported;
  locale.OnDiagnostic([&](const localemgr::Diagnostic& d) { reported.push_back(d); });
  ASSERT_TRUE(locale.Load()) << locale.Error();
  const std::string editorFile = localemgr::PathUtf8(tree.Path(LangPath("Editor", "_en-us")));

  const auto editor = locale.Module("Editor");
  const struct {
    const char* name;
    std::function<void()> mistake;
    std::vector<DiagnosticKind> kinds;  // what it reports, in order
    std::vector<std::string> parts;     // what the first message names
  } cases[] = {
      {"a found text says nothing", [&] { editor.Get("IDS_TITLE"); }, {}, {}},
      {"a missing id",
       [&] { EXPECT_EQ(editor.Get("IDS_TITEL"), ""); },
       {DiagnosticKind::kMissingText},
       {"IDS_TITEL", "module Editor", "language _en-us", editorFile}},
      {"a wrong module name",
       [&] { EXPECT_EQ(locale.Get(W("IDS_TITLE"), W("Edtor")), W("")); },
       {DiagnosticKind::kMissingText},
       {"module Edtor", "Edtor_en-us.lang (missing)"}},
      {"a plural family without the category",
       [&] { EXPECT_EQ(editor.Plural("IDS_FILES", 1).text, "1 files"); },
       {DiagnosticKind::kMissingPluralForm},
       {"IDS_FILES has no form one", "IDS_FILES:other answered"}},
      {"no plural family",
       [&] {
         const auto answer = editor.Plural("IDS_FILE", 5);
         EXPECT_EQ(answer.text, "");
         EXPECT_EQ(answer.status, localemgr::FormatStatus::kMissingText);
         EXPECT_FALSE(answer.ok());
       },
       {DiagnosticKind::kMissingPlural},
       {"no plural message IDS_FILE", editorFile}},
      {"Format with an argument too few",
       [&] { EXPECT_FALSE(editor.Format("IDS_COUNT", {"12"}).ok()); },
       {DiagnosticKind::kFormatMismatch},
       {"IDS_COUNT in module Editor", "a placeholder has no argument", "1 argument"}},
      {"Format that fits says nothing",
       [&] {
         EXPECT_TRUE(editor.Format("IDS_COUNT", {"12", "80"}).ok());
       },
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reported.clear();
    c.mistake();
    std::vector<DiagnosticKind> kinds;
    for (const auto& d : reported) kinds.push_back(d.kind);
    EXPECT_EQ(kinds, c.kinds);
    for (const std::string& part : c.parts) {
      ASSERT_FALSE(reported.empty());
      EXPECT_NE(reported[0].message.find(part), std::string::npos)
          << "\"" << part << "\" not in " << reported[0].message;
    }
  }

  // LOCALEMGR_DEBUG prints them on standard error; without it, and without a callback, nothing.
  // (The library has one plug-in object: one Locale at a time.)
  locale.Unload();
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked ? "LOCALEMGR_DEBUG=1" : "unset");
    SetDebug(asked ? "1" : "");
    localemgr::Locale quiet;
    testing::internal::CaptureStderr();
    const bool loaded = quiet.Load();
    quiet.Module("Editor").Get("IDS_TITEL");
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << quiet.Error();
    if (asked) {
      EXPECT_NE(printed.find("localemgr: loaded "), std::string::npos) << printed;
      EXPECT_NE(printed.find("localemgr: no text for IDS_TITEL in module Editor"),
                std::string::npos)
          << printed;
    } else {
      EXPECT_EQ(printed, "");
    }
  }
}

// The library reads the install tree beside the executable, whichever plug-in is loaded: a
// tree without the framework's language files is refused with its path, a plug-in loaded from
// elsewhere is told which tree it reads.
TREE_TEST(HostLayer, ALoadSaysWhichTreeItReads) {
  tree.InstallPlugin();
  localemgr::Locale locale;
  EXPECT_FALSE(locale.Load());
  const std::string frameworkFolder = localemgr::PathUtf8(tree.Path("Plugins/XFramePlugin"));
  EXPECT_NE(locale.Error().find("no language file in " + frameworkFolder), std::string::npos)
      << locale.Error();
  EXPECT_NE(locale.Error().find("beside the executable, " + localemgr::PathUtf8(tree.root())),
            std::string::npos)
      << locale.Error();
  EXPECT_FALSE(locale.IsValid());

  WriteEditor(tree);
  tree.CopyFromBuild(PluginFileName(), "elsewhere/" + PluginFileName());
  std::vector<localemgr::Diagnostic> reported;
  locale.OnDiagnostic([&](const localemgr::Diagnostic& d) { reported.push_back(d); });
  ASSERT_TRUE(locale.LoadFrom(tree.Path("elsewhere/" + PluginFileName()))) << locale.Error();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].kind, DiagnosticKind::kLoaded);
  EXPECT_EQ(reported[0].message,
            "loaded " + localemgr::PathUtf8(tree.Path("elsewhere/" + PluginFileName())) +
                " for the install tree " + localemgr::PathUtf8(tree.root()) + " (1 language file)");
  EXPECT_EQ(locale.Get("IDS_TITLE", "Editor"), "Editor");
}

// The library has one plug-in object: a second Locale on the same plug-in is refused until the
// first lets it go (started again, it would be initialised under the first one's feet).
TREE_TEST(HostLayer, OneLocaleAtATimeHasThePlugin) {
  WriteEditor(tree);
  tree.InstallPlugin();
  localemgr::Locale first;
  ASSERT_TRUE(first.Load()) << first.Error();
  {
    localemgr::Locale second;
    EXPECT_FALSE(second.Load());
    EXPECT_NE(second.Error().find("is already loaded by another Locale"), std::string::npos)
        << second.Error();
    EXPECT_EQ(second.Get("IDS_TITLE", "Editor"), "");
  }
  EXPECT_EQ(first.Get("IDS_TITLE", "Editor"), "Editor");  // the refused one took nothing away
  first.Unload();
  localemgr::Locale second;
  ASSERT_TRUE(second.Load()) << second.Error();
  EXPECT_EQ(second.Get("IDS_TITLE", "Editor"), "Editor");
  EXPECT_FALSE(first.Load());
}
