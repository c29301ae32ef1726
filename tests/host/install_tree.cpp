#include "install_tree.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "platform/platform.h"
#include "resources/compiled_form.h"
#include "support/text.h"

namespace fs = std::filesystem;

namespace lmtest {

namespace {

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ToUtf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool inChild = false;
bool oddRoot = false;  // --lm-odd-root: trees under a directory named with blanks and non-ASCII
bool compiledForms =
    false;                // --lm-compiled: every language file put in a tree gets its compiled form
// A child cannot derive this from its own path, which lies in the temporary tree, so its parent
// hands it over as --lm-bin.
fs::path buildDirectory;  // where the test programs were built; passed on to the child
std::string runRole;      // --lm-role: given by RunTestAgainAs

fs::path ExecutablePath() {
#if defined(_WIN32)
  // 32768 characters hold the longest path Windows supports, so the call needs no retry with a
  // larger buffer.
  std::wstring buffer(32768, L'\0');
  const DWORD length =
      ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  buffer.resize(length);
  return fs::path(buffer);
#else
  return fs::read_symlink("/proc/self/exe");
#endif
}

fs::path NewTreeDirectory(const std::string& testName) {
  std::random_device random;
  std::mt19937_64 generator(
      random() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::path base = fs::temp_directory_path();
  if (oddRoot) {
    base /= fs::path(u8"lm trees with blanks \u00E4\u00DF \u20AC \u4E2D\u6587");
    fs::create_directories(base);
  }
  for (;;) {
    std::ostringstream name;
    name << "lm-" << testName << "-" << std::hex << (generator() & 0xFFFFFFFFu);
    fs::path candidate = base / name.str();
    // create_directory returns false when the name is already there, and the loop then draws
    // another, so two runs never share a tree. Other errors throw.
    if (fs::create_directory(candidate)) return candidate;
  }
}

#if defined(_WIN32)
// One argument quoted the way the C runtime splits a command line: backslashes are literal
// unless they precede a quote, so those before a quote (and before the closing quote) double.
std::wstring QuoteArgument(const std::wstring& arg) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // The run of backslashes is written only once the character after it is known. For a\"b the
    // count is 1 at the quote, so 3 backslashes go before it; for a\b the single one stays as it
    // is.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}
#endif

// Runs `exe` with `args`, sharing this process's output; returns its exit status.
// With `output`, the child's standard output and error go to that file.
int RunChild(const fs::path& exe, const std::vector<std::string>& args,
             const fs::path* output = nullptr) {
#if defined(_WIN32)
  std::wstring commandLine = QuoteArgument(exe.wstring());
  for (const auto& arg : args) commandLine += L" " + QuoteArgument(FromUtf8(arg).wstring());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (output != nullptr) {
    // The handle must be inheritable, or the child could not write to it as its standard output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    file = ::CreateFileW(output->wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file;
    startup.hStdError = file;
  }
  PROCESS_INFORMATION process{};
  // CreateProcessW may write to the command line, hence the mutable buffer. The TRUE lets the
  // child inherit the output handle.
  const BOOL started = ::CreateProcessW(exe.wstring().c_str(), commandLine.data(), nullptr, nullptr,
                                        TRUE, 0, nullptr, nullptr, &startup, &process);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  if (!started) return -1;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
#else
  std::vector<std::string> all{exe.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer to the strings in `all`, which must not change or go away before the spawn.
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is duplicated from 1 rather than opened again, so both share one file offset and
  // neither overwrites the other's text.
  if (output != nullptr) {
    ::posix_spawn_file_actions_addopen(&actions, 1, output->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait before the child has ended, so it is repeated until a status
  // has been stored.
  while (::waitpid(pid, &status, 0) < 0) {
  }
  // Death by a signal gives a nonzero status the way shells report it: signal 11 becomes 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
#endif
}

// With --lm-compiled: writes the compiled form beside the language file at `path`, as
// `langconv compile` would, when the file is one the library can read.
void CompileBeside(const fs::path& path, bool always = false) {
  if (!(compiledForms || always) || path.extension() != ".lang") return;
  const lm::WString source = lm::ToWide(ToUtf8(path).c_str(), lm::platform::kUtf8CodePage);
  lm::platform::MappedFile file;
  lm::platform::Error error;
  ASSERT_TRUE(file.Open(source.c_str(), error)) << error.Text();
  std::string compiled;
  if (!lm::CompileLanguageDocument(std::string_view(file.data(), file.size()), file.ModifiedTime(),
                                   compiled)) {
    return;  // not a usable document: read as XML, and refused, as without compiled forms
  }
  // Replaced, never rewritten in place: the library may have the old one mapped. On Windows a
  // mapped one cannot be replaced at all; it stays, stale, and the language file answers.
  fs::path target = path;
  target += ".lmc";
  fs::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(compiled.data(), static_cast<std::streamsize>(compiled.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << temporary;
  }
  std::error_code failed;
  fs::rename(temporary, target, failed);
  if (failed) fs::remove(temporary, failed);
}

}  // namespace

void InitTreeTests(int& argc, char** argv) {
  buildDirectory = ExecutablePath().parent_path();
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lm-child") {
      inChild = true;
    } else if (arg == "--lm-odd-root") {
      oddRoot = true;
    } else if (arg == "--lm-compiled") {
      compiledForms = true;
    } else if (arg.rfind("--lm-bin=", 0) == 0) {
      buildDirectory = FromUtf8(arg.substr(std::strlen("--lm-bin=")));
    } else if (arg.rfind("--lm-role=", 0) == 0) {
      runRole = arg.substr(std::strlen("--lm-role="));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
}

// TreeTest holds an InstallTree as a member, so one is also built in the parent, where the root is
// the directory of the original executable. Only the child's Body() should write through it.
InstallTree::InstallTree()
    : executable_(ExecutablePath()), root_(executable_.parent_path()), buildDir_(buildDirectory) {}

fs::path InstallTree::Path(const std::string& relative) const {
  // The argument has to be relative, since joining an absolute path would replace the root.
  return root_ / FromUtf8(relative).make_preferred();
}

void InstallTree::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  ASSERT_TRUE(out.good()) << "cannot write " << path;
  CompileBeside(path);
}

std::string InstallTree::Read(const std::string& relative) const {
  std::ifstream in(Path(relative), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool InstallTree::Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

void InstallTree::Remove(const std::string& relative) const { fs::remove_all(Path(relative)); }

void InstallTree::CopyFromBuild(const std::string& fileName, const std::string& relative) const {
  const fs::path target = Path(relative);
  fs::create_directories(target.parent_path());
  fs::copy_file(buildDir_ / fileName, target, fs::copy_options::overwrite_existing);
  CompileBeside(target);
}

void InstallTree::CompileLanguageFiles() const {
  for (const auto& entry : fs::recursive_directory_iterator(root_)) {
    if (entry.is_regular_file()) CompileBeside(entry.path(), true);
  }
}

void InstallTree::CopyDirectoryFromBuild(const std::string& directory,
                                         const std::string& relative) const {
  // Entry by entry: a recursive fs::copy into an existing directory copies nothing with some
  // standard libraries (mingw's among them).
  const fs::path source = buildDir_ / FromUtf8(directory);
  const fs::path target = Path(relative);
  fs::create_directories(target);
  for (const auto& entry : fs::recursive_directory_iterator(source)) {
    const fs::path to = target / fs::relative(entry.path(), source);
    if (entry.is_directory()) {
      fs::create_directories(to);
    } else {
      fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
      CompileBeside(to);
    }
  }
}

ProgramResult InstallTree::RunProgram(const std::string& relative,
                                      const std::vector<std::string>& args) const {
  // This name in the root is reserved: a file already there is overwritten by the run and removed
  // after it.
  const fs::path output = Path("program-output.txt");
  ProgramResult result;
  result.status = RunChild(Path(relative), args, &output);
  result.output = Read("program-output.txt");
#if defined(_WIN32)
  // Text-mode output ends its lines with CR LF there.
  for (auto at = result.output.find("\r\n"); at != std::string::npos;
       at = result.output.find("\r\n", at)) {
    // Erasing the CR leaves `at` on the LF, from where the search goes on. A CR without an LF
    // stays.
    result.output.erase(at, 1);
  }
#endif
  fs::remove(output);
  return result;
}

namespace {
std::string CurrentTestName() {
  // current_test_info() is null outside a running test, so this may be called only from within
  // one.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}
}  // namespace

// With --lm-child the copy goes straight to Body() instead of making another tree. The body must
// therefore branch on role(), or each run would start the next without end. The directory of
// `relative` must already exist, as copy_file creates none.
ProgramResult InstallTree::RunTestAgainAs(const std::string& relative,
                                          const std::string& newRole) const {
  fs::copy_file(executable_, Path(relative), fs::copy_options::overwrite_existing);
  return RunProgram(relative,
                    {"--lm-child", "--lm-role=" + newRole, "--gtest_filter=" + CurrentTestName(),
                     "--lm-bin=" + ToUtf8(buildDirectory)});
}

const std::string& InstallTree::role() const { return runRole; }

fs::path InstallTree::InstallPlugin() const {
  const std::string relative = "Plugins/LocaleMgrPlugin/" + PluginFileName();
  // A second Start in the same tree keeps the file, which Windows would not let it overwrite while
  // the library is loaded.
  if (!Exists(relative)) CopyFromBuild(PluginFileName(), relative);
  return Path(relative);
}

std::unique_ptr<PluginSession> InstallTree::Start(FakeHost& host) const {
  auto session = std::make_unique<PluginSession>(host, InstallPlugin());
  // A failed expectation does not stop the test, and the session is returned even then.
  EXPECT_TRUE(session->ok()) << session->error;
  return session;
}

void TreeTest::Run() {
  if (inChild) {
    Body();
    return;
  }
  const std::string fullName = CurrentTestName();
  const fs::path dir = NewTreeDirectory(fullName);
  const fs::path self = ExecutablePath();
  const fs::path copy = dir / self.filename();
  fs::copy_file(self, copy);
  std::vector<std::string> args{"--lm-child", "--gtest_filter=" + fullName,
                                "--lm-bin=" + ToUtf8(buildDirectory)};
  if (compiledForms) args.push_back("--lm-compiled");
  const int status = RunChild(copy, args);
  if (status == 0) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  } else {
    ADD_FAILURE() << fullName << " failed in its install tree (exit status " << status
                  << "); the tree is kept at " << ToUtf8(dir);
  }
}

}  // namespace lmtest
