/*
 * Gives the tools their arguments, their escaped output and their ending. Printable and JsonQuoted
 * walk text code point by code point through the same library iterator and differ in how they
 * write what they find. RunGuarded wraps a tool's main part and, when memory runs out, reports the
 * activity last stored by SetActivity, which is shared by the whole process.
 */
#include "tools/common/tool_support.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include "platform/unicode.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>  // before <shellapi.h>, which needs its definitions

#include <shellapi.h>
#endif

namespace toolsupport {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  std::vector<std::string> args;
#if defined(_WIN32)
  (void)argc;
  (void)argv;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Starts at 1 to skip the program's name; a null result from the split leaves the list empty.
  for (int i = 1; wide != nullptr && i < count; ++i)
    args.push_back(lm::Utf16ToUtf8(lm::ViewOf(wide[i])));
  if (wide != nullptr) ::LocalFree(wide);
#else
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
  return args;
}

namespace {

// Writes exactly `digits` hex digits, highest first, with leading zeros: 0x9b with 4 digits is
// shifted by 12, 8, 4 and 0 and gives 009b.
void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

bool IsC1(char32_t c) { return c >= 0x80 && c <= 0x9F; }

// Escaped when it is stored, so that the out-of-memory handler can print it without allocating.
std::string currentActivity;  // already Printable

}  // namespace

std::string Printable(std::string_view bytes, LineFeeds lineFeeds) {
  std::string out;
  out.reserve(bytes.size());
  for (const lm::CodePoint cp : lm::CodePoints(bytes, lm::Step::kEachByte)) {
    const char32_t c = cp.value;
    if (!cp.valid) {
      // The byte is taken from the input at the code point's offset, so the reader sees what was
      // really there.
      AppendHex(out, "\\x", static_cast<unsigned char>(bytes[cp.offset]), 2);
    } else if (c == '\n') {
      out += lineFeeds == LineFeeds::kKept ? "\n" : "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\v') {
      out += "\\v";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(out, "\\x", static_cast<unsigned>(c), 2);
    } else if (IsC1(c)) {
      AppendHex(out, "\\u", static_cast<unsigned>(c), 4);
    } else {
      out.append(bytes.substr(cp.offset, cp.length));
    }
  }
  return out;
}

std::string JsonQuoted(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (const lm::CodePoint cp : lm::CodePoints(text, lm::Step::kEachByte)) {
    const char32_t c = cp.value;
    if (!cp.valid) {
      lm::AppendUtf8(out, lm::kReplacementCharacter);
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20 || c == 0x7F || IsC1(c)) {
          AppendHex(out, "\\u", static_cast<unsigned>(c), 4);
        } else {
          out.append(text.substr(cp.offset, cp.length));
        }
    }
  }
  return out + "\"";
}

bool StandardOutputWritten(const char* tool) {
  // The reason is known only when this last write fails; an earlier failure has been followed
  // by other calls, and a stale errno would name the wrong one.
  errno = 0;
  // Two buffers are emptied in order: the stream's into stdout, then stdout's to the system.
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  // Saved at once, because writing the message below may change errno.
  const int reason = errno;
  // The stream state and ferror remember earlier failures, so a lost write is reported even when
  // this last flush succeeds.
  if (flushed && std::cout && std::ferror(stdout) == 0) return true;
  std::cerr << tool << ": cannot write to standard output";
  if (reason != 0) std::cerr << ": " << std::strerror(reason);
  std::cerr << '\n';
  return false;
}

void SetActivity(std::string_view what) { currentActivity = Printable(what); }

int RunGuarded(const char* tool, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // Everything the tool held has been released on the way here; still, write without
    // building a string.
    std::fputs(tool, stderr);
    std::fputs(": out of memory", stderr);
    if (!currentActivity.empty()) {
      std::fputs(" while ", stderr);
      std::fputs(currentActivity.c_str(), stderr);
    }
    std::fputs("\n", stderr);
  } catch (const std::exception& error) {
    // The message may quote file names or contents, so it is escaped like other outside text.
    std::cerr << tool << ": " << Printable(error.what()) << '\n';
  } catch (...) {
    std::cerr << tool << ": failed for a reason it cannot name\n";
  }
  return kToolFailureStatus;
}

}  // namespace toolsupport
