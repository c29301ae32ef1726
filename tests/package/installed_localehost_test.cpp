// The installed package tried the way a person tries it: the sample installation copied beside
// the installed localehost (bin/ of the prefix the package test laid out), a switch to Arabic
// started in a terminal, and the terminal message box installed in bin/ asking first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../langcheck/json.h"
#include "../tools/shell_run.h"
#include "../tools/terminal_session.h"

namespace fs = std::filesystem;
using lmtest::Quote;

TEST(InstalledPackage, LocalehostAsksBeforeSwitchingToArabic) {
  if (!lmtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path prefix = LOCALEMGR_PACKAGE_PREFIX;
  const fs::path bin = prefix / "bin";
  const std::string localehost = Quote((bin / "localehost").string());
  const fs::path scratch = prefix.parent_path() / "localehost-runs";  // outside the prefix
  fs::create_directories(scratch);
  fs::copy(prefix / "share/LocaleMgrPlugin/samples/install", bin,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  const struct {
    const char* name;
    const char* typed;  // the button chosen
    bool deferred;
    const char* languageAfter;  // the current language once the switch returns
  } cases[] = {
      // OK only stores the choice for the next start; Cancel switches at once.
      {"ok", "1", true, "_en-us"},
      {"cancel", "cancel", false, "_ar-kw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(bin / "RunInfo.ini");  // starts in English
    const fs::path output = scratch / (std::string("switch-") + c.name + ".json");
    const fs::path done = scratch / (std::string("switch-") + c.name + ".status");
    fs::remove(done);
    lmtest::Tmux tmux(std::string("-package-") + c.name);
    // The status is written last, once the output is complete; the pane stays for reading.
    ASSERT_TRUE(tmux.Start(localehost + " --json switch العربية >" + Quote(output.string()) +
                           "; echo $? >" + Quote(done.string()) + "; sleep 30"));
    ASSERT_TRUE(lmtest::Eventually([&] {
      return tmux.Screen().find(lmtest::kMessageBoxPrompt) != std::string::npos;
    })) << "no question on the screen:\n"
        << tmux.Screen();
    const std::string screen = tmux.Screen();
    for (const char* part : {"Change language", "The program must restart to use this language.",
                             "Change the language now?", "1 OK", "2 Cancel"}) {
      EXPECT_NE(screen.find(part), std::string::npos) << "missing \"" << part << "\" in\n"
                                                      << screen;
    }
    tmux.Type(c.typed);
    ASSERT_TRUE(lmtest::Eventually([&] { return fs::exists(done); })) << tmux.Screen();
    ASSERT_TRUE(lmtest::Eventually([&] { return lmtest::ReadAll(done) == "0\n"; }))
        << lmtest::ReadAll(done) << lmtest::ReadAll(output);

    const auto switched = lmtest::Json::Parse(lmtest::ReadAll(output));
    EXPECT_EQ(switched["deferred"].boolean, c.deferred);
    EXPECT_EQ(switched["language"].string, c.languageAfter);
    // Either way the choice is stored: the next start is in Arabic.
    const lmtest::Outcome info = lmtest::Shell(localehost + " --json info");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(lmtest::Json::Parse(info.out)["language"].string, "_ar-kw");
  }
}
