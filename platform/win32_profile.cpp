// The platform layer's profile reading on Windows (platform.h): ReadProfileValue and
// ProfileSection over GetPrivateProfileStringW and GetPrivateProfileSectionW. Writing a value
// stays with the other writes in platform_win32.cpp.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace lm::platform {

namespace {

constexpr DWORD kBufferChars = static_cast<DWORD>(kMaxPath);

// The blanks the profile functions trim around lines, names and values.
constexpr bool IsProfileBlank(wchar_t c) {
  return c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r' || c == L' ' ||
         c == L'\x1A';
}

WStringView TrimProfileBlanks(WStringView text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

// GetPrivateProfileStringW takes one pair of matching quotes off a value; its section list
// keeps them.
WString UnquoteProfileValue(WStringView value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return WString(value);
}

// Key names match without regard to ASCII letter case.
WString LowerAscii(WStringView name) {
  WString lower(name);
  for (wchar_t& c : lower) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return lower;
}
}  // namespace

WString ReadProfileValue(const LMChar* section, const LMChar* key, const LMChar* path) {
  // A null section or key would make the reader list names instead of reading a value.
  if (section == nullptr || key == nullptr || path == nullptr) return WString();
  wchar_t buffer[kMaxPath] = {};
  const DWORD copied = ::GetPrivateProfileStringW(section, key, L"", buffer, kBufferChars, path);
  return WString(buffer, copied < kBufferChars ? copied : kBufferChars - 1);
}

struct ProfileSection::Index {
  WString section, path;  // for the keys asked alone
  bool listed = false;    // the section's list was read
  // The first entry of each key name, by the name in small ASCII letters: its value, unquoted.
  std::unordered_map<WString, WString> values;
};

ProfileSection::ProfileSection(const LMChar* section, const LMChar* path)
    : index_(std::make_unique<Index>()) {
  if (section == nullptr || path == nullptr) return;
  index_->section = section;
  index_->path = path;
  // GetPrivateProfileStringW trims the section asked for; the list does not.
  const WStringView name = TrimProfileBlanks(index_->section);
  if (name.empty()) return;
  const WString nameText(name);
  // The list: "key=value" entries, each ending in a NUL, the last one followed by another. A
  // buffer too small is filled to its size less two; the section is then read again in one
  // twice as large.
  std::vector<wchar_t> buffer(std::size_t{1} << 15);
  DWORD copied = 0;
  for (;;) {
    const auto size = static_cast<DWORD>(buffer.size());
    copied = ::GetPrivateProfileSectionW(nameText.c_str(), buffer.data(), size, path);
    if (copied + 2 < size || size > std::numeric_limits<DWORD>::max() / 2) break;
    buffer.assign(buffer.size() * 2, L'\0');
  }
  const WStringView list(buffer.data(), copied);
  for (std::size_t at = 0; at < list.size();) {
    std::size_t end = list.find(L'\0', at);
    if (end == WStringView::npos) end = list.size();
    const WStringView entry = list.substr(at, end - at);
    at = end + 1;
    const std::size_t equals = entry.find(L'=');
    const auto [found, added] =
        index_->values.try_emplace(LowerAscii(TrimProfileBlanks(entry.substr(0, equals))));
    if (added && equals != WStringView::npos) {
      found->second = UnquoteProfileValue(TrimProfileBlanks(entry.substr(equals + 1)));
    }
  }
  index_->listed = true;
}

ProfileSection::~ProfileSection() = default;

WString ProfileSection::Value(const LMChar* key) const {
  if (key == nullptr) return WString();
  const WStringView name = TrimProfileBlanks(key);
  // The list leaves out lines starting with ';' (and keys with an empty name), which
  // GetPrivateProfileStringW still reads as keys.
  if (!index_->listed || name.empty() || name.front() == L';') {
    return ReadProfileValue(index_->section.c_str(), key, index_->path.c_str());
  }
  const auto found = index_->values.find(LowerAscii(name));
  if (found == index_->values.end()) return WString();
  return found->second.substr(0, kBufferChars - 1);
}

}  // namespace lm::platform
