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

// A translation that clears the screen and writes its own prompt must not pass for the box: the
// texts and labels are shown with their control characters as escapes, and nothing but line
// breaks reaches the terminal (script(1) records the bytes the box writes).
TEST(TerminalMessageBox, HostileTextsAndLabelsAreShownInert) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (RunProgram({"script", "-V"}) != 0) GTEST_SKIP() << "script (util-linux) is not installed";
  const fs::path work =
      fs::temp_directory_path() / ("lm-terminal-hostile-" + std::to_string(::getpid()));
  fs::create_directories(work);
  const struct {
    const char* file;
    std::string bytes;
    std::string shown;
  } parts[] = {
      {"caption", "Caption\x1b]0;retitled\x07", "Caption\\x1b]0;retitled\\x07"},
      {"text",
       "\x1b[2J\x1b[HPress Enter to CANCEL\r\xc2\x9b"
       "2J\x7f\xff",
       "\\x1b[2J\\x1b[HPress Enter to CANCEL\\r\\u009b2J\\x7f\xef\xbf\xbd"},
      {"ok", "OK\x1b[8m", "<1 OK\\x1b[8m>"},
      {"cancel",
       "Cancel\xc2\x9b"
       "1A",
       "[2 Cancel\\u009b1A]"},
  };
  for (const auto& part : parts) std::ofstream(work / part.file, std::ios::binary) << part.bytes;
  // The texts travel in files: script(1) writes its command line into the record.
  const fs::path answerFile = work / "answer";
  const fs::path wrapper = work / "show.sh";
  std::ofstream(wrapper) << "cd " << lmtest::Quote(work.string()) << " && exec "
                         << lmtest::Quote(XMESSAGEBOX_TRY) << " "
                         << lmtest::Quote(XMESSAGEBOX_LIBRARY)
                         << " 1 \"$(cat caption)\" \"$(cat text)\" --label \"11=$(cat ok)\""
                         << " --label \"1=$(cat cancel)\" --out answer\n";
  const fs::path record = work / "typescript";

  Tmux tmux("hostile");
  ASSERT_TRUE(tmux.Start("script -q -f -c " + lmtest::Quote("sh " + wrapper.string()) + " " +
                         lmtest::Quote(record.string()) + "; sleep 30"));
  ASSERT_TRUE(Eventually([&] {
    return tmux.Screen().find(kMessageBoxPrompt) != std::string::npos;
  })) << tmux.Screen();
  const std::string screen = tmux.Screen();
  for (const auto& part : parts) {
    EXPECT_NE(screen.find(part.shown), std::string::npos) << "missing \"" << part.shown << "\" in\n"
                                                          << screen;
  }
  EXPECT_NE(screen.find("or Enter for <OK\\x1b[8m>"), std::string::npos) << screen;
  tmux.Type("");
  ASSERT_TRUE(Eventually([&] { return fs::exists(answerFile); })) << tmux.Screen();
  EXPECT_EQ(lmtest::ReadAll(answerFile), "1\n") << "Enter answers the default button, OK";

  const std::string written = lmtest::ReadAll(record);
  ASSERT_NE(written.find("Press Enter to CANCEL"), std::string::npos) << written;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const auto byte = static_cast<unsigned char>(written[i]);
    const bool c1 = byte == 0xC2 && i + 1 < written.size() &&
                    (static_cast<unsigned char>(written[i + 1]) & 0xE0) == 0x80;
    EXPECT_FALSE((byte < 0x20 && byte != '\n' && byte != '\r') || byte == 0x7F || c1)
        << "byte " << static_cast<int>(byte) << " at " << i << " reached the terminal";
  }
  fs::remove_all(work);
}
