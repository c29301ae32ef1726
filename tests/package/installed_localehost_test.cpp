// The installed package tried the way a person tries it: the sample installation copied beside
// the installed localehost (bin/ of the prefix the package test laid out), a switch to Arabic
// started in a terminal, and the terminal message box installed in bin/ asking first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../langcheck/json.h"
#include "../tools/shell_run.h"
#include "../tools/terminal_session.h"

namespace fs = std::filesystem;
using lmtest::Quote;

namespace {

// Runs `command` in a terminal of its own (`session` names it), its standard output into
// `output` and then its exit status into `done`; waits for the message box's question, checks
// that the screen shows every one of `parts`, answers `typed` and waits for the status 0.
void AnswerTheQuestion(const std::string& session, const std::string& command,
                       const fs::path& output, const fs::path& done,
                       const std::vector<std::string>& parts, const std::string& typed) {
  fs::remove(done);
  lmtest::Tmux tmux(session);
  // The status is written last, once the output is complete; the pane stays for reading.
  ASSERT_TRUE(tmux.Start(command + " >" + Quote(output.string()) + "; echo $? >" +
                         Quote(done.string()) + "; sleep 30"));
  ASSERT_TRUE(lmtest::Eventually([&] {
    return tmux.Screen().find(lmtest::kMessageBoxPrompt) != std::string::npos;
  })) << "no question on the screen:\n"
      << tmux.Screen();
  const std::string screen = tmux.Screen();
  for (const std::string& part : parts) {
    EXPECT_NE(screen.find(part), std::string::npos) << "missing \"" << part << "\" in\n" << screen;
  }
  tmux.Type(typed);
  ASSERT_TRUE(lmtest::Eventually([&] { return lmtest::ReadAll(done) == "0\n"; }))
      << lmtest::ReadAll(done) << lmtest::ReadAll(output) << tmux.Screen();
}

}  // namespace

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
    AnswerTheQuestion(std::string("-package-") + c.name, localehost + " --json switch العربية",
                      output, done,
                      {"Change language", "The program must restart to use this language.",
                       "Change the language now?", "1 OK", "2 Cancel"},
                      c.typed);
    if (HasFatalFailure()) return;

    const auto switched = lmtest::Json::Parse(lmtest::ReadAll(output));
    EXPECT_EQ(switched["deferred"].boolean, c.deferred);
    EXPECT_EQ(switched["language"].string, c.languageAfter);
    // Either way the choice is stored: the next start is in Arabic.
    const lmtest::Outcome info = lmtest::Shell(localehost + " --json info");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(lmtest::Json::Parse(info.out)["language"].string, "_ar-kw");
  }
}

// The README's complete host, built against the installed package with its install tree laid
// out by localemgr_deploy, loads with the ready framework: the question has its caption, text
// and buttons in the language current when it is asked (English into Arabic, Arabic out of it).
TEST(InstalledPackage, TheReadmeHostAsksInTheCurrentLanguage) {
  if (!lmtest::HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path host = LOCALEMGR_OUTSIDE_HOST;
  const fs::path directory = host.parent_path();
  ASSERT_TRUE(fs::exists(directory / "XMessageBox.so")) << "localemgr_deploy left no message box";
  const fs::path scratch = fs::path(LOCALEMGR_PACKAGE_PREFIX).parent_path() / "readme-host-runs";
  fs::create_directories(scratch);

  const struct {
    const char* name;
    const char* storedBefore;  // RunInfo.ini's language at the start; empty: none (English)
    const char* typed;         // the language asked for
    std::vector<std::string> question;  // what the screen must show
    const char* answer;                 // the button chosen
    const char* outputEnd;              // what the host prints last
  } cases[] = {
      {"into Arabic, Cancel",
       "",
       "العربية",
       {"Change language", "The program must restart to use this language.",
        "Change the language now?", "1 OK", "2 Cancel"},
       "cancel",
       "محرر النصوص (RTL)\n12 سطر، 80 كلمة\nحُدِّدت 5 ملفات\n"},
      {"out of Arabic, OK",
       "_ar-kw",
       "english",
       {"تغيير اللغة", "يجب إعادة تشغيل البرنامج لاستخدام هذه اللغة.", "موافق", "إلغاء"},
       "1",
       "English at the next start\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(directory / "RunInfo.ini");
    if (*c.storedBefore != 0) {
      std::ofstream(directory / "RunInfo.ini") << "[language]\nactive=" << c.storedBefore << "\n";
    }
    const fs::path output = scratch / (std::string(c.name) + ".out");
    const fs::path done = scratch / (std::string(c.name) + ".status");
    AnswerTheQuestion(std::string("-readme-") + (*c.storedBefore != 0 ? "out" : "in"),
                      Quote(host.string()) + " " + c.typed, output, done, c.question, c.answer);
    if (HasFatalFailure()) return;
    const std::string printed = lmtest::ReadAll(output);
    ASSERT_GE(printed.size(), std::string(c.outputEnd).size()) << printed;
    EXPECT_EQ(printed.substr(printed.size() - std::string(c.outputEnd).size()), c.outputEnd)
        << printed;
  }
  fs::remove(directory / "RunInfo.ini");
}
