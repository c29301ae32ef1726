// profile.h: single values of profile (INI) files in the module directory.
#ifndef LOCALEMGR_SUPPORT_PROFILE_H
#define LOCALEMGR_SUPPORT_PROFILE_H

#include "support/wstring.h"

namespace lm {

// The value of `key` in `section` of the file `fileName` in the module directory, at most 259
// characters; empty when the section or key is empty (no file is read then) or when the file,
// section or key is missing. Exhausted memory is thrown (std::bad_alloc): an empty value would
// be taken for a missing one.
WString ReadProfileString(WStringView section, WStringView key, WStringView fileName);

// Writes the value, creating file, section and key as needed. An existing file first loses its
// read-only, hidden and system marks (they are not restored). False when the section or key is
// empty, when the value holds CR, LF or NUL (it would add lines to the file), or when the write
// fails. Exhausted memory is thrown (std::bad_alloc), like the reader's.
bool WriteProfileString(WStringView section, WStringView key, WStringView value,
                        WStringView fileName);

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_PROFILE_H
