// Profile files on POSIX, on bytes: the input holds a file, then a section, a key and a value
// separated by "\n--\n" (the names and the value may be missing). Reading never fails; a write
// reads back as the value written; and every other value of the file reads the same after it.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/posix_profile.h"

namespace {

constexpr bool IsBlank(char c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == '\x1A';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// What a read gives for a value written: blanks trimmed, one pair of quotes removed.
std::string ReadBack(std::string_view value) {
  value = Trim(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The (section, key) pairs the file seems to hold, found by a plain reading of its lines.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view file) {
  std::vector<std::pair<std::string, std::string>> names;
  std::string section;
  while (!file.empty() && names.size() < 32) {
    const auto end = file.find_first_of("\r\n");
    const std::string_view line = Trim(file.substr(0, end));
    file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
    if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos) {
      section = std::string(line.substr(1, line.rfind(']') - 1));
    } else if (!line.empty()) {
      names.emplace_back(section, std::string(line.substr(0, line.find('='))));
    }
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string_view file = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view section = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view key = lmfuzz::TakePart(input, "\n--\n");
  const std::string_view value = input;

  const auto names = NamesIn(file);
  for (const auto& [s, k] : names) lm::platform::ReadProfileText(file, s, k);

  const auto written = lm::platform::WriteProfileText(file, section, key, value);
  // A key holding "=" or starting like a section header could not be read back by its name.
  const std::string_view trimmedKey = Trim(key);
  if (!trimmedKey.empty() &&
      (trimmedKey.find('=') != std::string_view::npos || trimmedKey.front() == '[')) {
    lmfuzz::Check(!written, "a key that cannot be read back is refused");
  }
  if (!written) return 0;
  lmfuzz::Check(lm::platform::ReadProfileText(*written, section, key) == ReadBack(value),
                "a value written reads back");
  for (const auto& [s, k] : names) {
    if (SameName(s, section) && SameName(k, key)) continue;
    lmfuzz::Check(
        lm::platform::ReadProfileText(*written, s, k) == lm::platform::ReadProfileText(file, s, k),
        "every other value reads the same after a write");
  }
  return 0;
}
