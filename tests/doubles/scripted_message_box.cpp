// A scripted message box for the tests: shows nothing, writes down what it was handed and
// answers what a file says.
//
// Each call appends one record to "msgbox-log.txt" beside the host's executable:
//
//   call
//   library=<the variant this build was made as>
//   calls-since-load=<calls since this library was loaded, this one included>
//   owner=null|set
//   text=<UTF-8>            caption=<UTF-8>       (\ and line breaks escaped as \\ \n \r)
//   style=<decimal>
//   record=null|present
//   captionFlag=<decimal>   slot0= ... slot20=    (each read up to its NUL; "<unterminated>"
//                                                  when a slot has none)
//   other-bytes-zero=1|0    (every byte but captionFlag and the slots)
//   record-hash=<FNV-1a 64 of all 13,072 bytes, hexadecimal>
//   end
//
// (the record lines appear only with a record). The answer is the number in
// "msgbox-answer.txt" beside the executable, 2 when the file is absent or holds no number; the
// word "throw" there makes the call throw instead.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "tools/xmessagebox/message_box_text.h"

#ifndef XMB_SCRIPTED_VARIANT
#define XMB_SCRIPTED_VARIANT "A"
#endif

namespace {

namespace fs = std::filesystem;

int callsSinceLoad = 0;

// Defined here, so that the exception's code lives in this library: a caller that unloaded the
// library before dropping the exception would crash.
class ScriptedFailure final : public std::exception {
 public:
  const char* what() const noexcept override { return "scripted failure"; }
};

fs::path ExecutableDirectory() {
#if defined(_WIN32)
  wchar_t buffer[32768] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, buffer, 32768);
  return fs::path(std::wstring(buffer, length)).parent_path();
#else
  return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

std::uint64_t Fnv1a(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

void DescribeRecord(std::ostream& log, const MessageBoxParams& record) {
  log << "captionFlag=" << record.captionFlag << "\n";
  for (int slot = 0; slot < localemgr::kCaptionSlotCount; ++slot) {
    bool terminated = false;
    const std::string text =
        xmb::Utf8Of(record.captions[slot], localemgr::kMessageBoxTextLength, &terminated);
    log << "slot" << slot << "=" << (terminated ? xmb::LogEscaped(text) : "<unterminated>") << "\n";
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  constexpr std::size_t flagAt = offsetof(MessageBoxParams, captionFlag);
  constexpr std::size_t captionsAt = offsetof(MessageBoxParams, captions);
  bool otherZero = true;
  for (std::size_t i = 0; i < sizeof record; ++i) {
    const bool described =
        (i >= flagAt && i < flagAt + sizeof record.captionFlag) || i >= captionsAt;
    if (!described && bytes[i] != 0) otherZero = false;
  }
  log << "other-bytes-zero=" << (otherZero ? 1 : 0) << "\n";
  log << "record-hash=" << std::hex << Fnv1a(bytes, sizeof record) << std::dec << "\n";
}

int32_t ScriptedAnswer(const fs::path& directory) {
  std::ifstream in(directory / "msgbox-answer.txt");
  std::string word;
  if (!(in >> word)) return 2;
  if (word == "throw") throw ScriptedFailure();
  try {
    return static_cast<int32_t>(std::stol(word));
  } catch (const std::exception&) {
    return 2;
  }
}

}  // namespace

XMESSAGEBOX_EXPORT int32_t XMESSAGEBOX_CALL XMessageBox(void* owner, const LMChar* text,
                                                        const LMChar* caption, uint32_t style,
                                                        MessageBoxParams* params) {
  ++callsSinceLoad;
  const fs::path directory = ExecutableDirectory();
  std::ostringstream log;
  log << "call\n"
      << "library=" << XMB_SCRIPTED_VARIANT << "\n"
      << "calls-since-load=" << callsSinceLoad << "\n"
      << "owner=" << (owner == nullptr ? "null" : "set") << "\n"
      << "text=" << (text == nullptr ? "<null>" : xmb::LogEscaped(xmb::Utf8Of(text))) << "\n"
      << "caption=" << (caption == nullptr ? "<null>" : xmb::LogEscaped(xmb::Utf8Of(caption)))
      << "\n"
      << "style=" << style << "\n"
      << "record=" << (params == nullptr ? "null" : "present") << "\n";
  if (params != nullptr) DescribeRecord(log, *params);
  log << "end\n";
  {
    std::ofstream out(directory / "msgbox-log.txt", std::ios::binary | std::ios::app);
    out << log.str();
  }
  return ScriptedAnswer(directory);
}
