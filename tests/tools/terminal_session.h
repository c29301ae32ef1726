// terminal_session.h: a program driven through a terminal as a person would use it, for the
// POSIX tests. The program runs inside a detached tmux session of the test's own; the test reads
// the screen and types lines.
#ifndef LOCALEMGR_TESTS_TOOLS_TERMINAL_SESSION_H
#define LOCALEMGR_TESTS_TOOLS_TERMINAL_SESSION_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lmtest {

// Runs argv and returns its exit status (-1 when it could not start or did not exit), and its
// standard output when asked. Standard input is /dev/null; newSession starts it without a
// controlling terminal.
inline int RunProgram(const std::vector<std::string>& args, std::string* output = nullptr,
                      bool newSession = false) {
  // Output is read through a pipe only when wanted: a tmux server started by the program
  // keeps the descriptors it inherited open for as long as it runs.
  int pipeFds[2] = {-1, -1};
  if (output != nullptr && ::pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  if (output != nullptr) {
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  } else {
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  if (newSession) ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (output != nullptr) {
    ::close(pipeFds[1]);
    output->clear();
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
      output->append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits, a bounded number of times (about ten seconds), for a condition the other side brings
// about.
template <class Condition>
bool Eventually(Condition condition) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return condition();
}

// One tmux server of this test's own, on its own socket, removed with the object.
class Tmux {
 public:
  explicit Tmux(const std::string& name) : socket_("lm-box-" + std::to_string(::getpid()) + name) {}
  ~Tmux() { RunProgram({"tmux", "-L", socket_, "kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // Runs a shell command line in a 120x40 pane, in a UTF-8 locale.
  bool Start(const std::string& command) {
    return RunProgram({"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "box",
                       "-x", "120", "-y", "40", "env LC_ALL=C.UTF-8 " + command}) == 0;
  }
  std::string Screen() {
    std::string screen;
    RunProgram({"tmux", "-L", socket_, "capture-pane", "-p", "-J", "-t", "box"}, &screen);
    return screen;
  }
  void Type(const std::string& line) {
    if (!line.empty()) RunProgram({"tmux", "-L", socket_, "send-keys", "-t", "box", "-l", line});
    RunProgram({"tmux", "-L", socket_, "send-keys", "-t", "box", "Enter"});
  }
  void EndOfInput() { RunProgram({"tmux", "-L", socket_, "send-keys", "-t", "box", "C-d"}); }

 private:
  std::string socket_;
};

inline bool HaveTmux() { return RunProgram({"tmux", "-V"}) == 0; }

// What the terminal message box prints when it waits for an answer.
inline constexpr const char* kMessageBoxPrompt = "Choose 1-";

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_TOOLS_TERMINAL_SESSION_H
