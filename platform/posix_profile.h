// posix_profile.h: profile (INI) files read and written by the Windows rules, for the POSIX
// layer. The rules are GetPrivateProfileStringW's and WritePrivateProfileStringW's. The file's
// text is UTF-8 (a leading UTF-8 byte-order mark is skipped when reading and kept on writing),
// or UTF-16 when the file starts with a UTF-16 byte-order mark, as Windows reads and writes it:
// - FF FE is little-endian, FE FF big-endian. The rules then work on the code units after the
//   mark, and a write gives the file back in the same byte order with its mark, every code
//   unit outside the change kept as it was (unpaired surrogates included).
// - The last byte of such a file with an odd number of bytes is no code unit: it is left out
//   when reading and stays the file's last byte on writing, text added at the end going before
//   it. (Windows reads it as a code unit whose other byte is whatever lies past the file.)
// - UTF-16 without a mark is not recognised, as on Windows: its bytes are read as UTF-8 text.
// Names and values are passed as UTF-8 and converted for a UTF-16 file, where a byte sequence
// that is not UTF-8 becomes U+FFFD.
//
// The functions work on the file's bytes, so they can be tested (and fuzzed) without a disk:
// platform_posix.cpp reads the file, calls them, and replaces the file atomically.
//
// The rules, as Windows applies them:
// - Lines end at CR, LF or CR LF. Blanks (tab, LF, VT, FF, CR, space and 0x1A) are trimmed
//   around every line, every name and every value, and around the names asked for.
// - A section header is a line starting with `[`; its name runs to the last `]` on the line.
//   A line starting with `[` but holding no `]` is an ordinary key line. Lines before the first
//   header belong to no section.
// - A key line's name ends at the first `=`; a line without `=` is a key without a value,
//   read as an empty value. `;` and `#` are not special.
// - Names match without regard to ASCII letter case. Only the first section of the name
//   counts, and the first matching key in it.
#ifndef LOCALEMGR_PLATFORM_POSIX_PROFILE_H
#define LOCALEMGR_PLATFORM_POSIX_PROFILE_H

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/wstring.h"

namespace lm::platform {

// The value of `key` in the first section named `section`, with one pair of matching quotes
// (`"` or `'`) around it removed, in UTF-8 (from a UTF-16 file, an unpaired surrogate comes as
// U+FFFD). Empty when the section or key is missing, or when either name is blank. The caller
// cuts the result to the buffer's size.
std::string ReadProfileText(std::string_view file, std::string_view section, std::string_view key);

// The same value as UTF-16 code units: from a UTF-16 file exactly the units it holds, as
// Windows gives them; from a UTF-8 one the text converted.
WString ReadProfileUnits(std::string_view file, std::string_view section, std::string_view key);

// The first section named `section` of a profile file, split once for a caller that asks it for
// many keys: Value(key) is ReadProfileText(file, section, key) and Units(key) is
// ReadProfileUnits(file, section, key), found in a table of the section's keys. The values are
// copied: the file need not outlive the object.
class ProfileSectionText {
 public:
  ProfileSectionText(std::string_view file, std::string_view section);
  std::string Value(std::string_view key) const;
  WString Units(std::string_view key) const;

 private:
  // The first key line of each name, by the name in small ASCII letters: its value, unquoted.
  // A UTF-8 file's in `bytes_`, a UTF-16 file's in `units_`.
  bool utf16_ = false;
  std::unordered_map<std::string, std::string> bytes_;
  std::unordered_map<WString, WString> units_;
};

// `file` with `key` of `section` set to `value`, leading blanks of the value dropped:
// - an existing key changes in its first place: the old value (or the end of a line without
//   `=`) gives way to the new one, and the rest of the line, the file's spelling of the names
//   included, stays;
// - a new key goes on a line of its own after the last non-blank line of the first matching
//   section (the header of an empty section);
// - a new section goes at the end of the file, after a line break if the file lacks one.
// Every other byte stays as it was; added lines end in CR LF (in the file's encoding). An empty
// file becomes
// "[section]\r\nkey=value\r\n". Nothing (no value) when a name is blank, when a name or the
// value holds CR or LF, which cannot be written on one line, or when the key holds `=` or
// starts with `[`, which would read back as another key or as a section header.
std::optional<std::string> WriteProfileText(std::string_view file, std::string_view section,
                                            std::string_view key, std::string_view value);

}  // namespace lm::platform

#endif  // LOCALEMGR_PLATFORM_POSIX_PROFILE_H
