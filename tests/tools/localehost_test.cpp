// localehost run as a person or a script would run it, in a fresh copy of the sample
// installation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install_tree.h"
#include "scripted_message_box.h"

using namespace lmtest;

namespace {

#if defined(_WIN32)
const std::string kHost = "localehost.exe";
#else
const std::string kHost = "localehost";
#endif

void InstallSample(const InstallTree& tree) {
  tree.CopyDirectoryFromBuild("samples/install", "");
  tree.CopyFromBuild(kHost, kHost);
  tree.InstallPlugin();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TREE_TEST(LocaleHost, AnswersEachCommandFromTheSampleInstallation) {
  InstallSample(tree);
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> expected;  // parts of the output, in this order
  } cases[] = {
      {{"info"}, {"language:      _en-us", "display name:  English", "left to right"}},
      {{"--json", "info"},
       {R"({"language": "_en-us", "name": "English", "layout": "left-to-right", )"
        R"("customizeSuffix": ""})"}},
      {{"list"},
       {"  Deutsch  (_de-de)", "* English  (_en-us)", "  Français  (_fr-fr)",
        "  Português  (_pt-br)", "  עברית  (_he-il)", "  العربية  (_ar-kw)", "  日本語  (_ja-jp)"}},
      {{"--device", "kiosk-small", "list"},
       {"Deutsch", "English", "Français", "Português", "العربية"}},
      {{"get", "IDS_CANCEL"}, {"Cancel\n"}},
      {{"get", "IDS_UNSAVED_CHANGES", "--module", "Editor"},
       {"The document \"%s\" has unsaved changes.\\nSave them before closing?"}},
      {{"--json", "get", "IDS_UNSAVED_CHANGES", "--module", "Editor"},
       {R"({"id": "IDS_UNSAVED_CHANGES", "text": "The document \"%s\" has unsaved changes.)"
        R"(\nSave them before closing?"})"}},
      {{"--customize", "kiosk", "get", "IDS_TITLE", "--module", "Editor"}, {"Text Viewer\n"}},
      {{"get", "IDS_NOT_THERE"}, {"\n"}},
      {{"--help"}, {"usage: localehost", "switch NAME"}},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    const std::string what = c.args.back() + " (" + std::to_string(c.args.size()) + " args)";
    EXPECT_EQ(result.status, 0) << what << "\n" << result.output;
    std::size_t at = 0;
    for (const auto& part : c.expected) {
      const auto found = result.output.find(part, at);
      EXPECT_NE(found, std::string::npos) << what << ": no \"" << part << "\" in order in\n"
                                          << result.output;
      if (found != std::string::npos) at = found + part.size();
    }
  }
  const ProgramResult kiosk = tree.RunProgram(kHost, {"--device", "kiosk-small", "list"});
  EXPECT_FALSE(Contains(kiosk.output, "日本語")) << kiosk.output;
  EXPECT_FALSE(Contains(kiosk.output, "עברית")) << kiosk.output;
}

TREE_TEST(LocaleHost, ASwitchLastsIntoTheNextRun) {
  InstallSample(tree);
  const ProgramResult switched = tree.RunProgram(kHost, {"switch", "Deutsch"});
  ASSERT_EQ(switched.status, 0) << switched.output;
  EXPECT_TRUE(Contains(switched.output, "switched from _en-us to _de-de")) << switched.output;
  EXPECT_TRUE(Contains(switched.output,
                       "notification: NotifyTopic(D754AE84-535F-4c18-85F8-F154CFE34DDF, 34, 0, 0)"))
      << switched.output;
  EXPECT_TRUE(Contains(switched.output, "notification: NotifyAll(1, 0, 0, 0)")) << switched.output;

  EXPECT_TRUE(Contains(tree.RunProgram(kHost, {"info"}).output, "display name:  Deutsch"));
  EXPECT_EQ(tree.RunProgram(kHost, {"get", "IDS_CANCEL"}).output, "Abbrechen\n");
  EXPECT_EQ(tree.RunProgram(kHost, {"get", "IDS_TITLE", "--module", "Editor"}).output,
            "Texteditor\n");

  // Right to left, and a module without a file for the language answers in English.
  const ProgramResult hebrew = tree.RunProgram(kHost, {"--json", "switch", "עברית"});
  EXPECT_TRUE(Contains(hebrew.output, "\"values\": [34, 4194304, 0]")) << hebrew.output;
  ASSERT_EQ(tree.RunProgram(kHost, {"switch", "日本語"}).status, 0);
  EXPECT_EQ(tree.RunProgram(kHost, {"get", "IDS_TITLE", "--module", "Editor"}).output,
            "Text Editor\n");
}

TREE_TEST(LocaleHost, ErrorsGiveAMessageAndANonZeroStatus) {
  InstallSample(tree);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{}, 2, "no command given"},
      {{"translate"}, 2, "unknown command translate"},
      {{"get"}, 2, "get takes one argument"},
      {{"info", "extra"}, 2, "info takes no argument"},
      {{"--colour", "info"}, 2, "unknown option --colour"},
      {{"--device"}, 2, "--device needs a value"},
      {{"get", "IDS_OK", "--module", "Editor", "--file", "x.lang"}, 2, "not both"},
      {{"switch", "Klingon"}, 1, "unknown language \"Klingon\" (available: Deutsch, English"},
      {{"--json", "switch", "Klingon"}, 1, "{\"error\": \"unknown language"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_TRUE(Contains(result.output, c.message)) << result.output;
  }
  EXPECT_EQ(tree.Read("RunInfo.ini"), "<missing>") << "a refused switch wrote the choice";

  tree.Remove("Plugins/XFramePlugin");
  const ProgramResult empty = tree.RunProgram(kHost, {"list"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_TRUE(Contains(empty.output, "no language is available")) << empty.output;

  tree.Remove("Plugins/LocaleMgrPlugin/" + PluginFileName());
  const ProgramResult missing = tree.RunProgram(kHost, {"info"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(Contains(missing.output, "no plug-in library at")) << missing.output;
}

// The library counts an immediate switch as done even when RunInfo.ini cannot be written;
// localehost reads the choice back and fails when it was not kept (a deferred switch that is not
// stored fails in the library). A folder where RunInfo.ini should be stops the write for every
// user, root included (whom a read-only folder does not stop).
TREE_TEST(LocaleHost, AChoiceThatRunInfoDoesNotKeepIsAFailure) {
  InstallSample(tree);
  InstallMessageBox(tree);
  ScriptMessageBoxAnswer(tree, "1");  // OK: a switch to or from _ar-kw is only stored
  tree.Write("RunInfo.ini/in-the-way", "");
  const std::string lost = "the choice was not stored: RunInfo.ini holds no language";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> messages;
  } cases[] = {
      {{"switch", "Deutsch"},
       {"switched from _en-us to _de-de", lost + ", so the next start will not use Deutsch"}},
      {{"--json", "switch", "Deutsch"}, {"\"stored\": false, \"error\": \"" + lost}},
      {{"switch", "العربية"}, {"the switch failed"}},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 1) << result.output;
    for (const auto& message : c.messages) {
      EXPECT_TRUE(Contains(result.output, message)) << result.output;
    }
  }

  tree.Remove("RunInfo.ini");
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(Contains(result.output, "not stored")) << result.output;
  }
  EXPECT_TRUE(Contains(tree.Read("RunInfo.ini"), "active=_ar-kw"));
}
