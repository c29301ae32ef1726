// A profile write stopped at any point leaves the old file or the new one, never a mix, and
// every byte of the file but the changed value as it was: a fault at every step of the
// replacement, a process ending at every step, and a writer killed with SIGKILL in a loop.
// The durable replace under it (ReplaceFileDurably, which the tools write with): the reason of
// every failure, no temporary file left, links planted at a temporary's name never followed,
// modes kept, and symbolic links written through.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/posix_files.h"
#include "platform/posix_profile.h"
#include "platform/unicode.h"

extern char** environ;

namespace lm::platform {
namespace {

namespace fs = std::filesystem;

// The steps of a replacement, in their order.
enum class FileStep { kCreate, kChmod, kWrite, kSync, kClose, kRename, kSyncDirectory };

// The system's calls, with a fault at the steps `fails` names: the call then fails as the system
// would, errno set (ENOSPC for a write, which writes half of what is left first, EIO for the
// others). `fails` may also end the process, to leave the files as a crash there would.
// `beforeCreate` is told each temporary name just before the file is created, so that a test
// can plant a file or link there first, as another process could.
class FaultyCalls : public FileCalls {
 public:
  bool (*fails)(FileStep) = nullptr;
  void (*beforeCreate)(const char* path) = nullptr;

  int Create(const char* path, mode_t mode) const override {
    if (beforeCreate != nullptr) beforeCreate(path);
    return Fault(FileStep::kCreate) ? -1 : FileCalls::Create(path, mode);
  }
  int Chmod(int fd, mode_t mode) const override {
    return Fault(FileStep::kChmod) ? -1 : FileCalls::Chmod(fd, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) const override {
    if (!Fault(FileStep::kWrite)) return FileCalls::Write(fd, data, size);
    const ssize_t ignored = FileCalls::Write(fd, data, size / 2);  // a short write, then an error
    static_cast<void>(ignored);
    errno = ENOSPC;
    return -1;
  }
  int Sync(int fd) const override { return Fault(FileStep::kSync) ? -1 : FileCalls::Sync(fd); }
  int Close(int fd) const override {
    if (!Fault(FileStep::kClose)) return FileCalls::Close(fd);
    FileCalls::Close(fd);  // closed all the same, as close(2) does on EIO
    errno = EIO;
    return -1;
  }
  int Rename(const char* from, const char* to) const override {
    return Fault(FileStep::kRename) ? -1 : FileCalls::Rename(from, to);
  }
  void SyncDirectory(const char* path) const override {
    if (!Fault(FileStep::kSyncDirectory)) FileCalls::SyncDirectory(path);
  }

 private:
  bool Fault(FileStep step) const {
    if (fails == nullptr || !fails(step)) return false;
    errno = step == FileStep::kWrite ? ENOSPC : EIO;
    return true;
  }
};

// A RunInfo.ini as people leave it: comments, blank lines, other sections, odd spacing, CR LF
// and LF mixed, no line break at the end.
const std::string kOldFile =
    "; written by the installer\r\n\r\n[Window]\r\nx = 10\r\n  y=20  \r\n\n[ Language ]\n"
    "# the chosen one\r\n  Active =  _de-de   \r\nother=keep me\r\n\r\n[tail]\r\nlast=1";

class DurableWrite : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "lm-durable-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void WriteFile(const std::string& bytes) const {
    std::ofstream(root_ / "RunInfo.ini", std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string ReadFile() const {
    std::ifstream in(root_ / "RunInfo.ini", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  bool Write(const std::string& value) const {
    Error error;
    return WriteProfileWith(calls_, (root_ / "RunInfo.ini").string(), "language", "active", value,
                            error);
  }

  fs::path root_;
  FaultyCalls calls_;
};

// The hook's state: the step number that fails (or ends the process), counted from 1.
long failAt = 0;
long stepsSeen = 0;
bool endProcess = false;

bool CountedFault(FileStep) {
  if (++stepsSeen != failAt) return false;
  if (endProcess) ::_exit(0);
  return true;
}

TEST_F(DurableWrite, AFaultAtEveryStepLeavesTheOldFile) {
  const std::string expected = *WriteProfileText(kOldFile, "language", "active", "_ar-kw");
  calls_.fails = CountedFault;
  long steps = 0;
  for (failAt = 1;; ++failAt) {
    WriteFile(kOldFile);
    stepsSeen = 0;
    const bool written = Write("_ar-kw");
    if (stepsSeen < failAt) {  // no step left to fail: the write went through
      EXPECT_TRUE(written);
      EXPECT_EQ(ReadFile(), expected);
      steps = failAt - 1;
      break;
    }
    const std::string now = ReadFile();
    // A fault after the rename (flushing the directory) finds the new file in place.
    EXPECT_TRUE(written ? now == expected : now == kOldFile) << "fault at step " << failAt;
    EXPECT_EQ(Entries(), std::vector<std::string>{"RunInfo.ini"})
        << "fault at step " << failAt << " left a temporary file";
  }
  EXPECT_GE(steps, 6);  // create, mode, write, flush, close, rename at least
  std::cout << "[ FIGURES  ] faults injected: " << steps << " steps\n";
}

TEST_F(DurableWrite, AProcessEndingAtEveryStepLeavesOldOrNew) {
  const std::string expected = *WriteProfileText(kOldFile, "language", "active", "_ar-kw");
  long stops = 0;
  for (long at = 1;; ++at) {
    WriteFile(kOldFile);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      failAt = at;
      stepsSeen = 0;
      endProcess = true;
      calls_.fails = CountedFault;
      Write("_ar-kw");
      ::_exit(3);  // the write ran through
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string now = ReadFile();
    EXPECT_TRUE(now == kOldFile || now == expected) << "stopped before step " << at;
    if (WEXITSTATUS(status) == 3) {
      EXPECT_EQ(now, expected);
      stops = at - 1;
      break;
    }
  }
  std::cout << "[ FIGURES  ] writer stopped before each of " << stops << " steps\n";
}

TEST_F(DurableWrite, AWriterKilledInALoopLeavesOldOrNew) {
  const fs::path writer =
      fs::read_symlink("/proc/self/exe").parent_path() / "localemgr_profile_writer";
  ASSERT_TRUE(fs::exists(writer)) << writer;
  fs::copy_file(writer, root_ / writer.filename());
  const std::string first = *WriteProfileText(kOldFile, "language", "active", "_en-us");
  const std::string second = *WriteProfileText(kOldFile, "language", "active", "_ar-kw");
  WriteFile(kOldFile);

  const std::string program = (root_ / writer.filename()).string();
  std::vector<std::string> args{program, "_en-us", "_ar-kw"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto spawn = [&] {
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    return pid;
  };

  // How long the writer takes to get to its first write (much longer under the sanitizers):
  // the kills land from then on, at random within a few writes.
  const auto started = std::chrono::steady_clock::now();
  const pid_t firstPid = spawn();
  while (ReadFile() == kOldFile &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const auto startup = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  ::kill(firstPid, SIGKILL);
  ::waitpid(firstPid, nullptr, 0);
  WriteFile(kOldFile);

  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(startup.count() / 2, startup.count() + 4000);
  const int kIterations = 200;
  int changedOnce = 0;
  for (int n = 0; n < kIterations; ++n) {
    const pid_t pid = spawn();
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "the writer failed on its own";
    const std::string now = ReadFile();
    ASSERT_TRUE(now == kOldFile || now == first || now == second) << "iteration " << n << " left:\n"
                                                                  << now;
    if (now != kOldFile) ++changedOnce;
  }
  EXPECT_GT(changedOnce, 0) << "the writer never got to write";
  std::size_t leftovers = 0;
  for (const auto& name : Entries()) leftovers += name.rfind(".RunInfo.ini.", 0) == 0;
  std::cout << "[ FIGURES  ] writer killed " << kIterations << " times (" << changedOnce
            << " after a write); " << leftovers << " temporary files left by kills\n";
}

class DurableReplace : public DurableWrite {
 protected:
  bool Replace(const fs::path& path, const std::string& bytes, std::string& reason) const {
    Error error;
    const bool replaced = ReplaceFileWith(calls_, path.string(), bytes, error);
    reason = error.Text();
    return replaced;
  }
  fs::path At(const std::string& name) const { return root_ / name; }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
};

long failingStep = -1;

bool FailOneStep(FileStep step) { return static_cast<long>(step) == failingStep; }

TEST_F(DurableReplace, EveryFailureGivesItsReasonAndLeavesTheFileAndNoTemporary) {
  const struct {
    FileStep step;
    const char* reason;  // the start of the message
  } cases[] = {
      {FileStep::kCreate, "cannot create a temporary file in "},
      {FileStep::kChmod, "cannot set the mode of "},
      {FileStep::kWrite, "cannot write "},
      {FileStep::kSync, "cannot flush "},
      {FileStep::kClose, "cannot close "},
      {FileStep::kRename, "cannot rename the temporary file to "},
  };
  calls_.fails = FailOneStep;
  for (const auto& c : cases) {
    failingStep = static_cast<long>(c.step);
    WriteFile(kOldFile);
    std::string reason;
    EXPECT_FALSE(Replace(At("RunInfo.ini"), "new", reason)) << c.reason;
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    const char* system =
        c.step == FileStep::kWrite ? ": No space left on device" : ": Input/output error";
    EXPECT_TRUE(reason.ends_with(system)) << reason;
    EXPECT_EQ(ReadFile(), kOldFile) << c.reason;
    EXPECT_EQ(Entries(), std::vector<std::string>{"RunInfo.ini"}) << c.reason;
  }
  // After the rename the new file is in place: a failed flush of the folder is no failure.
  failingStep = static_cast<long>(FileStep::kSyncDirectory);
  std::string reason;
  EXPECT_TRUE(Replace(At("RunInfo.ini"), "new", reason)) << reason;
  EXPECT_EQ(ReadFile(), "new");

  calls_.fails = nullptr;
  EXPECT_FALSE(Replace(At("missing/RunInfo.ini"), "new", reason));
  EXPECT_TRUE(reason.ends_with(": No such file or directory")) << reason;
  fs::create_directory(At("folder"));
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0644), 0);
  for (const char* name : {"folder", "pipe"}) {
    EXPECT_FALSE(Replace(At(name), "new", reason)) << name;
    EXPECT_TRUE(reason.ends_with("it is not a regular file")) << reason;
  }
  EXPECT_TRUE(fs::is_directory(At("folder")));
  EXPECT_TRUE(fs::is_fifo(At("pipe")));
}

// Another process plants a link where the temporary file is about to be created, pointing at a
// file it wants overwritten: the link is never opened.
fs::path plantTarget;
int plantsLeft = 0;

void PlantLink(const char* path) {
  if (plantsLeft-- > 0) fs::create_symlink(plantTarget, path);
}

TEST_F(DurableReplace, ALinkPlantedAtTheTemporaryNameIsNotFollowed) {
  plantTarget = At("victim");
  std::ofstream(plantTarget) << "precious";
  WriteFile(kOldFile);
  calls_.beforeCreate = PlantLink;

  plantsLeft = 1;  // at the first name only: the next name is taken
  std::string reason;
  EXPECT_TRUE(Replace(At("RunInfo.ini"), "new", reason)) << reason;
  EXPECT_EQ(ReadFile(), "new");
  EXPECT_EQ(Read(plantTarget), "precious");
  std::size_t links = 0;
  for (const auto& entry : fs::directory_iterator(root_)) {
    if (!fs::is_symlink(entry.symlink_status())) continue;
    ++links;
    EXPECT_EQ(fs::read_symlink(entry.path()), plantTarget);
    fs::remove(entry.path());
  }
  EXPECT_EQ(links, 1u);

  plantsLeft = 1000;  // at every name: the write gives up, and says why
  EXPECT_FALSE(Replace(At("RunInfo.ini"), "newer", reason));
  EXPECT_TRUE(reason.ends_with(": File exists")) << reason;
  EXPECT_EQ(ReadFile(), "new");
  EXPECT_EQ(Read(plantTarget), "precious");
}

TEST_F(DurableReplace, TheModeIsKeptAndANewFileTakesTheUmask) {
  for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
    WriteFile(kOldFile);
    fs::permissions(At("RunInfo.ini"), mode);
    std::string reason;
    ASSERT_TRUE(Replace(At("RunInfo.ini"), "new", reason)) << reason;
    EXPECT_EQ(fs::status(At("RunInfo.ini")).permissions(), mode);
  }
  const mode_t before = ::umask(077);
  std::string reason;
  const bool written = Replace(At("new.txt"), "new", reason);
  ::umask(before);
  ASSERT_TRUE(written) << reason;
  EXPECT_EQ(fs::status(At("new.txt")).permissions(), fs::perms(0600));
}

// A file that is a link is written through to the file it names, as Windows does: the link
// stays a link, and every installation sharing the file sees the change. A link that leads
// nowhere creates the file it names.
TEST_F(DurableReplace, LinksAreWrittenThroughAndStayLinks) {
  fs::create_directory(At("shared"));
  std::ofstream(At("shared/real.ini")) << "[language]\r\nactive=_de-de\r\n";
  fs::permissions(At("shared/real.ini"), fs::perms(0600));
  fs::create_symlink("shared/real.ini", At("relative.ini"));
  fs::create_symlink(At("relative.ini"), At("chain.ini"));
  fs::create_symlink("shared/later.ini", At("dangling.ini"));

  std::string reason;
  ASSERT_TRUE(Replace(At("chain.ini"), "through the chain", reason)) << reason;
  EXPECT_EQ(Read(At("shared/real.ini")), "through the chain");
  EXPECT_EQ(fs::status(At("shared/real.ini")).permissions(), fs::perms(0600));
  ASSERT_TRUE(Replace(At("dangling.ini"), "created", reason)) << reason;
  EXPECT_EQ(Read(At("shared/later.ini")), "created");
  for (const char* link : {"relative.ini", "chain.ini", "dangling.ini"}) {
    EXPECT_TRUE(fs::is_symlink(At(link))) << link;
  }

  // The profile writer the same way: a switch stored through RunInfo.ini's link.
  fs::create_symlink("shared/real.ini", At("RunInfo.ini"));
  std::ofstream(At("shared/real.ini"), std::ios::trunc) << "[language]\r\nactive=_de-de\r\n";
  ASSERT_TRUE(Write("_ar-kw"));
  EXPECT_TRUE(fs::is_symlink(At("RunInfo.ini")));
  EXPECT_EQ(Read(At("shared/real.ini")), "[language]\r\nactive=_ar-kw\r\n");
  const std::vector<std::string> entries = Entries();
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()),
            (std::set<std::string>{"shared", "relative.ini", "chain.ini", "dangling.ini",
                                   "RunInfo.ini"}));
}

}  // namespace
}  // namespace lm::platform
