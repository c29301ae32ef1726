// The localised message box as the built plug-in shows it: the question of a switch into or
// out of _ar-kw is the one box it shows, so each test asks that question.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "install_tree.h"
#include "language_fixture.h"
#include "scripted_message_box.h"

using namespace lmtest;

namespace {

std::string Repeated(const std::string& unit, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += unit;
  return out;
}

// The fixture, current in `from`, and a plug-in brought up for `host`.
std::unique_ptr<PluginSession> StartIn(const InstallTree& tree, FakeHost& host,
                                       const std::string& from) {
  WriteFixture(tree, from);
  ClearMessageBoxCalls(tree);
  return tree.Start(host);
}

}  // namespace

TREE_TEST(MessageBox, RecordHoldsTheCaptionsOfTheLanguageBeforeTheSwitch) {
  const struct {
    const char* from;
    const char* to;
  } cases[] = {{"_en-us", "العربية"}, {"_ar-kw", "Français"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    FakeHost fresh;
    auto session = StartIn(tree, fresh, c.from);
    ASSERT_TRUE(session->ok());
    InstallMessageBox(tree);
    ScriptMessageBoxAnswer(tree, "2");

    ASSERT_TRUE(session->service->SetCurrentLanguage(W(c.to).c_str()));
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 1u);
    const MessageBoxCall& call = calls[0];
    EXPECT_EQ(call["record"], "present");
    EXPECT_EQ(call["captionFlag"], "1");
    EXPECT_EQ(call["other-bytes-zero"], "1");
    std::map<int, std::string> expected;  // slots not named stay empty
    for (const auto& caption : CaptionIds()) {
      expected[caption.slot] = FixtureCaption(c.from, caption.id);
    }
    for (int slot = 0; slot < 21; ++slot) {
      EXPECT_EQ(call["slot" + std::to_string(slot)], expected[slot]) << "slot " << slot;
    }
  }
}

TREE_TEST(MessageBox, WithoutFrameworkNoRecordIsPassed) {
  auto session = StartIn(tree, host, "_en-us");
  ASSERT_TRUE(session->ok());
  InstallMessageBox(tree);
  session->plugin->SetFramework(nullptr);
  ASSERT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  const auto calls = MessageBoxCalls(tree);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]["record"], "null");
  EXPECT_EQ(calls[0]["captionFlag"], "<absent>");
}

TREE_TEST(MessageBox, LongCaptionsAreCutToTheSlot) {
  const struct {
    const char* id;
    int slot;
    std::string text;
    std::string inSlot;
  } cases[] = {
      {"IDS_OK", 11, Repeated("x", 5000), Repeated("x", 259)},
      {"IDS_CANCEL", 1, Repeated("c", 259), Repeated("c", 259)},
      {"IDS_ABORT", 0, Repeated("a", 260), Repeated("a", 259)},
      {"IDS_RETRY", 13, Repeated("r", 258), Repeated("r", 258)},
      // One UTF-16 code unit each, two bytes of UTF-8.
      {"IDS_YES", 17, Repeated("é", 300), Repeated("é", 259)},
      // Two code units each: 129 fit, and half of the 130th is not kept.
      {"IDS_NO", 9, Repeated("😀", 200), Repeated("😀", 129)},
      // After one unit, the 259th unit is the second half of a pair: the pair is kept whole.
      {"IDS_HELP", 6, "x" + Repeated("😀", 200), "x" + Repeated("😀", 129)},
  };
  WriteFixture(tree, "_en-us");
  std::string items = Item("IDS_LANGUAGE_NAME", "English");
  for (const auto& c : cases) items += Item(c.id, c.text);
  tree.Write("Plugins/XFramePlugin/XFramePlugin_en-us.lang", LangFile(items));
  InstallMessageBox(tree);
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());

  ASSERT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
  const auto calls = MessageBoxCalls(tree);
  ASSERT_EQ(calls.size(), 1u);
  std::set<int> filled;
  for (const auto& c : cases) {
    EXPECT_EQ(calls[0]["slot" + std::to_string(c.slot)], c.inSlot) << c.id;
    filled.insert(c.slot);
  }
  for (int slot = 0; slot < 21; ++slot) {
    if (filled.count(slot) == 0) {
      EXPECT_EQ(calls[0]["slot" + std::to_string(slot)], "") << slot;
    }
  }
  EXPECT_EQ(calls[0]["other-bytes-zero"], "1") << "a long caption ran over its slot";
}

TREE_TEST(MessageBox, LibraryIsTakenOnlyFromBesideTheExecutable) {
  const struct {
    const char* placement;
    const char* relative;  // where the library goes; empty: nowhere
    MessageBoxBuild build;
    bool shown;
  } cases[] = {
      {"beside the executable", "XMessageBox", MessageBoxBuild::kScriptedA, true},
      {"in Plugins/", "Plugins/XMessageBox", MessageBoxBuild::kScriptedA, false},
      {"beside the plug-in", "Plugins/LocaleMgrPlugin/XMessageBox", MessageBoxBuild::kScriptedA,
       false},
      {"nowhere", "", MessageBoxBuild::kScriptedA, false},
      {"without its entry", "XMessageBox", MessageBoxBuild::kWithoutEntry, false},
  };
  const std::string suffix = MessageBoxFileName().substr(std::string("XMessageBox").size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    FakeHost fresh;
    auto session = StartIn(tree, fresh, "_en-us");
    ASSERT_TRUE(session->ok());
    tree.Remove(MessageBoxFileName());
    tree.Remove("Plugins/" + MessageBoxFileName());
    tree.Remove("Plugins/LocaleMgrPlugin/" + MessageBoxFileName());
    if (*c.relative != '\0') InstallMessageBox(tree, c.build, c.relative + suffix);
    ScriptMessageBoxAnswer(tree, "1");  // OK: a box shown makes the switch a deferred one

    ASSERT_TRUE(session->service->SetCurrentLanguage(W("العربية").c_str()));
    EXPECT_EQ(MessageBoxCalls(tree).size(), c.shown ? 1u : 0u);
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.shown ? "_en-us" : "_ar-kw");
    EXPECT_FALSE(IsLibraryMapped(MessageBoxFileName())) << "the library stays loaded";
  }
}

TREE_TEST(MessageBox, EveryBoxLoadsTheLibraryAfresh) {
  // Cancel each time, so that every switch is immediate and the next one asks again.
  auto session = StartIn(tree, host, "_en-us");
  ASSERT_TRUE(session->ok());
  ScriptMessageBoxAnswer(tree, "2");
  const struct {
    const char* to;
    std::optional<MessageBoxBuild> replaceWith;
    const char* library;
  } steps[] = {
      {"العربية", MessageBoxBuild::kScriptedA, "A"},
      {"English", MessageBoxBuild::kScriptedB, "B"},
      {"العربية", std::nullopt, "B"},
  };
  std::size_t shown = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string("to ") + step.to + ", library " + step.library);
    if (step.replaceWith) InstallMessageBox(tree, *step.replaceWith);
    ASSERT_TRUE(session->service->SetCurrentLanguage(W(step.to).c_str()));
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), ++shown);
    EXPECT_EQ(calls.back()["library"], step.library);
    EXPECT_EQ(calls.back()["calls-since-load"], "1");
    EXPECT_FALSE(IsLibraryMapped(MessageBoxFileName()));
  }
}
