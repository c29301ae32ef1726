/*
 * Drives a scripted message-box library through files in an install tree. A test copies a built
 * variant in, writes the answer it should give, runs the code under test and then parses the log
 * of calls; clearing the log separates one step from the next. The two text files carry the state,
 * so nothing is kept here between calls.
 */
#include "scripted_message_box.h"

#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace lmtest {

namespace {

#if defined(_WIN32)
constexpr const char* kLibrarySuffix = ".dll";
#else
constexpr const char* kLibrarySuffix = ".so";
#endif

constexpr const char* kLogFile = "msgbox-log.txt";
constexpr const char* kAnswerFile = "msgbox-answer.txt";

}  // namespace

std::string MessageBoxFileName() { return std::string("XMessageBox") + kLibrarySuffix; }

std::string BuiltFileName(MessageBoxBuild build) {
  switch (build) {
    case MessageBoxBuild::kScriptedA:
      return std::string("XMessageBoxScripted") + kLibrarySuffix;
    case MessageBoxBuild::kScriptedB:
      return std::string("XMessageBoxScriptedB") + kLibrarySuffix;
    case MessageBoxBuild::kWithoutEntry:
      return std::string("XMessageBoxNoEntry") + kLibrarySuffix;
  }
  return {};
}

void InstallMessageBox(const InstallTree& tree, MessageBoxBuild build,
                       const std::string& relative) {
  tree.Remove(relative);
  tree.CopyFromBuild(BuiltFileName(build), relative);
}

void ScriptMessageBoxAnswer(const InstallTree& tree, const std::string& answer) {
  tree.Write(kAnswerFile, answer + "\n");
}

std::string MessageBoxCall::operator[](const std::string& name) const {
  auto found = fields.find(name);
  return found != fields.end() ? found->second : "<absent>";
}

std::vector<MessageBoxCall> MessageBoxCalls(const InstallTree& tree) {
  std::vector<MessageBoxCall> calls;
  if (!tree.Exists(kLogFile)) return calls;
  std::istringstream log(tree.Read(kLogFile));
  std::string line;
  while (std::getline(log, line)) {
    // A "call" line starts a new record and "end" adds nothing; fields ahead of the first "call"
    // have no record to go in and are dropped.
    if (line == "call") {
      calls.emplace_back();
    } else if (line != "end" && !calls.empty()) {
      const auto equals = line.find('=');
      // Only the first '=' splits, so "text=a=b" gives "text" the value "a=b"; without one, npos
      // makes the whole line the name.
      calls.back().fields[line.substr(0, equals)] =
          equals == std::string::npos ? "" : line.substr(equals + 1);
    }
  }
  return calls;
}

void ClearMessageBoxCalls(const InstallTree& tree) { tree.Remove(kLogFile); }

// 64-bit FNV-1a over the record's raw bytes, so any padding counts as well and equal fields alone
// need not give equal hashes.
std::string RecordHash(const MessageBoxParams& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < sizeof record; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  std::ostringstream text;
  text << std::hex << hash;
  return text.str();
}

bool IsLibraryMapped(const std::string& fileName) {
#if defined(_WIN32)
  const std::wstring name(fileName.begin(), fileName.end());
  return ::GetModuleHandleW(name.c_str()) != nullptr;
#else
  // A mapping's path ends the line, followed by " (deleted)" once the file is gone.
  std::ifstream maps("/proc/self/maps");
  // The leading slash anchors the match at the start of a file name: "/a.so" is not found in
  // "/lib/ba.so".
  const std::string wanted = "/" + fileName;
  std::string line;
  while (std::getline(maps, line)) {
    const auto at = line.find(wanted);
    if (at == std::string::npos) continue;
    const auto after = at + wanted.size();
    if (after == line.size() || line[after] == ' ') return true;
  }
  return false;
#endif
}

}  // namespace lmtest
