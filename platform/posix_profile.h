// posix_profile.h: profile (INI) files read and written by the Windows rules, for the POSIX
// layer. The rules are GetPrivateProfileStringW's and WritePrivateProfileStringW's; the file's
// text is UTF-8.
//
// The functions work on the file's bytes, so they can be tested (and fuzzed) without a disk:
// platform_posix.cpp reads the file, calls them, and replaces the file atomically.
#ifndef LOCALEMGR_PLATFORM_POSIX_PROFILE_H
#define LOCALEMGR_PLATFORM_POSIX_PROFILE_H

#include <string>
#include <string_view>

namespace lm::platform {

// The value of `key` in the first section named `section`, by the Windows rules: lines end at
// CR, LF or CR LF; blanks are trimmed around lines, names and values; names match without
// regard to ASCII letter case; the first matching key wins; one pair of matching quotes around
// the value is removed. Empty when the section or key is missing. The caller cuts the result
// to the buffer's size.
std::string ReadProfileText(std::string_view file, std::string_view section, std::string_view key);

// `file` with `key` of `section` set to `value` (leading blanks dropped): an existing key
// changes in its first place, a new key goes after the last line of the first matching
// section, a new section goes at the end. Every other byte stays as it was. A new file is
// "[section]\r\nkey=value\r\n".
std::string WriteProfileText(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_POSIX_PROFILE_H
