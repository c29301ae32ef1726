// The host layer's switch as a host follows it: the ready framework that hands the plug-in its
// own service back (so the question has its texts and captions), what each switch did, what
// OnChange hears, and a host's own framework that forgets the locale service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"
#include "install_tree.h"
#include "language_fixture.h"
#include "scripted_message_box.h"

using namespace lmtest;
using localemgr::SwitchStatus;

namespace {

struct Heard {
  std::string code, name;
  bool rightToLeft, deferred;
  bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << h.code << " " << h.name << (h.rightToLeft ? " RTL" : "")
            << (h.deferred ? " deferred" : "");
}

}  // namespace

// One run through every outcome, each step starting where the one before left off.
TREE_TEST(HostLayer, SwitchSaysWhatItDidAndOnChangeHearsIt) {
  WriteFixture(tree);
  InstallMessageBox(tree);
  tree.InstallPlugin();
  localemgr::Locale locale;
  std::vector<Heard> heard;
  locale.OnChange([&heard](const localemgr::LanguageChange& c) {
    heard.push_back({c.code, c.name, c.rightToLeft, c.deferred});
  });
  ASSERT_TRUE(locale.Load()) << locale.Error();  // the ready framework

  const std::string none = "<none>";
  const struct {
    const char* typed;
    const char* answer;  // the message box's, when it asks
    SwitchStatus status;
    const char* current;  // once the switch returns
    const char* stored;   // RunInfo.ini's code after it; "" when the file is left alone
    std::string caption, okButton, cancelButton;  // the question, when asked
    std::vector<Heard> change;                    // what OnChange heard
  } steps[] = {
      {"fr-fr",
       "1",
       SwitchStatus::kSwitched,
       "_fr-fr",
       "_fr-fr",
       none,
       "",
       "",
       {{"_fr-fr", "Français", false, false}}},
      // Folded: letter case; the current language is not switched again.
      {"FRANÇAIS", "1", SwitchStatus::kAlreadyCurrent, "_fr-fr", "", none, "", "", {}},
      {"_en-us",
       "1",
       SwitchStatus::kSwitched,
       "_en-us",
       "_en-us",
       none,
       "",
       "",
       {{"_en-us", "English", false, false}}},
      // OK: stored for the next start; asked in English, the buttons English too.
      {"العربية",
       "1",
       SwitchStatus::kDeferred,
       "_en-us",
       "_ar-kw",
       "Language",
       "en-us OK",
       "en-us CANCEL",
       {{"_ar-kw", "العربية", true, true}}},
      // English again undoes the choice stored for the next start.
      {"english",
       "1",
       SwitchStatus::kSwitched,
       "_en-us",
       "_en-us",
       none,
       "",
       "",
       {{"_en-us", "English", false, false}}},
      // Cancel: switched now.
      {"_ar-kw",
       "2",
       SwitchStatus::kSwitched,
       "_ar-kw",
       "_ar-kw",
       "Language",
       "en-us OK",
       "en-us CANCEL",
       {{"_ar-kw", "العربية", true, false}}},
      // Out of Arabic the question is Arabic, buttons included.
      {"English",
       "1",
       SwitchStatus::kDeferred,
       "_ar-kw",
       "_en-us",
       "اللغة",
       "موافق",
       "إلغاء",
       {{"_en-us", "English", false, true}}},
      {"Klingon", "1", SwitchStatus::kRefused, "_ar-kw", "", none, "", "", {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed);
    ScriptMessageBoxAnswer(tree, step.answer);
    ClearMessageBoxCalls(tree);
    tree.Remove("RunInfo.ini");
    heard.clear();
    const localemgr::SwitchOutcome outcome = locale.Switch(step.typed);
    EXPECT_EQ(outcome.status, step.status) << outcome.reason;
    EXPECT_EQ(static_cast<bool>(outcome), step.status != SwitchStatus::kRefused);
    EXPECT_EQ(localemgr::ToUtf8(locale.CurrentLanguage()), step.current);
    EXPECT_EQ(tree.Read("RunInfo.ini"), *step.stored ? RunInfoWith(step.stored) : "<missing>");
    const auto calls = MessageBoxCalls(tree);
    if (step.caption == none) {
      EXPECT_TRUE(calls.empty());
    } else {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0]["caption"], step.caption);
      // The question's text in the language it is asked in, as its caption is.
      const std::string askedIn =
          step.caption == FixtureLanguageByCode("_ar-kw").promptCaption ? "_ar-kw" : "_en-us";
      EXPECT_EQ(calls[0]["text"], LogEscaped(FixtureLanguageByCode(askedIn).promptMessage));
      EXPECT_EQ(calls[0]["slot11"], step.okButton);
      EXPECT_EQ(calls[0]["slot1"], step.cancelButton);
    }
    EXPECT_EQ(heard, step.change);
  }
  const localemgr::SwitchOutcome refused = locale.Switch("Klingon");
  EXPECT_EQ(refused.reason, "unknown language \"Klingon\"");
  EXPECT_TRUE(refused.language.code.empty());

  // A switch made by anyone else through the service is heard too.
  heard.clear();
  ScriptMessageBoxAnswer(tree, "2");
  ASSERT_TRUE(locale.Raw()->SetCurrentLanguage(W("עברית").c_str()));
  EXPECT_EQ(heard, (std::vector<Heard>{{"_he-il", "עברית", true, false}}));
}

// A host's own framework that does not hand out the locale service: the library keeps its
// behaviour (the question without texts), and the host hears why, once.
TREE_TEST(HostLayer, AFrameworkWithoutTheLocaleServiceIsReportedOnce) {
  WriteFixture(tree);
  InstallMessageBox(tree);
  ScriptMessageBoxAnswer(tree, "2");
  tree.InstallPlugin();
  for (const bool serves : {false, true}) {
    SCOPED_TRACE(serves ? "serving the service" : "not serving it");
    tree.Remove("RunInfo.ini");
    ClearMessageBoxCalls(tree);
    FakeHost own;
    localemgr::Locale locale;
    std::vector<localemgr::Diagnostic> reported;
    locale.OnDiagnostic([&](const localemgr::Diagnostic& d) { reported.push_back(d); });
    ASSERT_TRUE(locale.Load(&own)) << locale.Error();
    if (serves) own.Serve(published::kPluginGuid, published::kLocaleMgrServiceId, locale.Raw());
    reported.clear();
    EXPECT_EQ(locale.Switch("العربية").status, SwitchStatus::kSwitched);
    EXPECT_EQ(locale.Switch("English").status, SwitchStatus::kSwitched);
    const auto calls = MessageBoxCalls(tree);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["caption"], serves ? "Language" : "");
    EXPECT_EQ(calls[1]["slot11"], serves ? "موافق" : "");
    std::size_t warnings = 0;
    for (const auto& d : reported) {
      if (d.kind != localemgr::DiagnosticKind::kNoLocaleService) continue;
      ++warnings;
      EXPECT_NE(d.message.find("140B81C0-F62B-4ee0-9897-BDC3F8F03B18, id 16452"), std::string::npos)
          << d.message;
    }
    EXPECT_EQ(warnings, serves ? 0u : 1u);
  }
}

// The ready framework's multi-device manager gives SetDevice's names: the customisation's texts
// answer under its name, and without names the plain ones.
TREE_TEST(HostLayer, TheReadyFrameworkGivesTheDeviceNames) {
  tree.Write(LangPath("XFramePlugin", "_en-us"), LangFile(Item("IDS_LANGUAGE_NAME", "English")));
  tree.Write(LangPath("Editor", "_en-us"),
             LangFile(Item("IDS_TITLE", "Text Editor") + Item("IDS_TITLE_kiosk", "Text Viewer")));
  tree.InstallPlugin();
  for (const char* customization : {"kiosk", ""}) {
    SCOPED_TRACE(customization);
    localemgr::Locale locale;
    locale.SetDevice("kiosk-small", customization);
    ASSERT_TRUE(locale.Load()) << locale.Error();
    EXPECT_EQ(locale.Get("IDS_TITLE", "Editor"), *customization ? "Text Viewer" : "Text Editor");
  }
}
