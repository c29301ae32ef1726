// The terminal message box tried the way a person uses it: xmessagebox-try shows a box through
// the library inside a detached tmux session, the test reads the screen and types the answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell_run.h"
#include "terminal_session.h"

namespace fs = std::filesystem;
using lmtest::Eventually;
using lmtest::HaveTmux;
using lmtest::kMessageBoxPrompt;
using lmtest::RunProgram;
using lmtest::Tmux;

namespace {

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

TEST(TerminalMessageBox, ShowsTheBoxAndReturnsTheButtonTyped) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* name;
    const char* style;
    std::vector<std::string> labels;  // --label SLOT=TEXT
    std::vector<std::string> typed;   // lines; "<EOF>" ends the input
    int answer;
    std::vector<std::string> onScreen;
  } cases[] = {
      {"ok-cancel-question",
       "0x21",
       {"11=Valider", "1=Annuler"},
       {"a"},
       2,
       {"[?] Caption of the box", "Valider", "Annuler"}},
      {"yes-no-cancel-english", "3", {}, {"n"}, 7, {"1 Yes", "2 No", "3 Cancel"}},
      {"yes-no-own-labels", "4", {"17=Sí", "9=Non"}, {"1"}, 6, {"1 Sí", "2 Non"}},
      // "c" names Cancel and Continue: asked again.
      {"cancel-try-continue",
       "6",
       {},
       {"c", "co"},
       11,
       {"1 Cancel", "2 Try Again", "3 Continue", "No single button matches \"c\""}},
      {"try-again", "6", {}, {"try"}, 10, {"Try Again"}},
      {"abort-retry-ignore-default-second", "0x132", {}, {""}, 4, {"<2 Retry>", "[!] "}},
      {"ok-out-of-range", "0", {}, {"9", "1"}, 1, {"<1 OK>"}},
      {"retry-cancel-end-of-input", "5", {}, {"<EOF>"}, 2, {"1 Retry", "2 Cancel"}},
      // An empty caption slot falls back to the English label.
      {"partly-labelled", "1", {"11=Bien"}, {"cancel"}, 2, {"1 Bien", "2 Cancel"}},
  };
  const fs::path work =
      fs::temp_directory_path() / ("lm-terminal-box-" + std::to_string(::getpid()));
  fs::create_directories(work);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path answerFile = work / (std::string(c.name) + ".answer");
    std::string command =
        lmtest::Quote(XMESSAGEBOX_TRY) + " " + lmtest::Quote(XMESSAGEBOX_LIBRARY) + " " + c.style +
        " 'Caption of the box' " + lmtest::Quote("First line of the message\nsecond line");
    for (const auto& label : c.labels) command += " --label " + lmtest::Quote(label);
    command += " --out " + lmtest::Quote(answerFile.string());
    // Keep the pane after the program ends, so that its last screen can still be read.
    command += "; sleep 30";

    Tmux tmux(c.name);
    ASSERT_TRUE(tmux.Start(command));
    ASSERT_TRUE(Eventually([&] {
      return tmux.Screen().find(kMessageBoxPrompt) != std::string::npos;
    })) << tmux.Screen();
    int prompts = 1;
    for (const auto& line : c.typed) {
      if (line == "<EOF>") {
        tmux.EndOfInput();
      } else {
        tmux.Type(line);
      }
      // Each line is either answered or asked for again; wait for one or the other.
      ++prompts;
      ASSERT_TRUE(Eventually([&] {
        return fs::exists(answerFile) || CountOf(tmux.Screen(), kMessageBoxPrompt) >= prompts;
      })) << tmux.Screen();
    }
    ASSERT_TRUE(Eventually([&] { return fs::exists(answerFile); })) << tmux.Screen();
    EXPECT_EQ(lmtest::ReadAll(answerFile), std::to_string(c.answer) + "\n");
    const std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("Caption of the box"), std::string::npos) << screen;
    EXPECT_NE(screen.find("First line of the message"), std::string::npos) << screen;
    EXPECT_NE(screen.find("second line"), std::string::npos) << screen;
    for (const auto& part : c.onScreen) {
      EXPECT_NE(screen.find(part), std::string::npos) << "missing \"" << part << "\" in\n"
                                                      << screen;
    }
  }
  fs::remove_all(work);
}

TEST(TerminalMessageBox, WithoutTerminalAnswersCancel) {
  // A new session has no controlling terminal, so /dev/tty cannot be opened.
  for (const char* style : {"0", "1", "4"}) {
    SCOPED_TRACE(style);
    std::string output;
    ASSERT_EQ(
        RunProgram({XMESSAGEBOX_TRY, XMESSAGEBOX_LIBRARY, style, "Caption", "Text"}, &output, true),
        0);
    EXPECT_EQ(output, "answer=2\n");
  }
}
