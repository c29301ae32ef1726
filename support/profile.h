// profile.h: single values of profile (INI) files in the module directory of an install
// (InstallPaths: the running executable's unless one is given). Stateless: every call reads or
// writes the file itself and keeps nothing. What a failure answers is said at each function;
// exhausted memory is always thrown.
#ifndef LOCALEMGR_SUPPORT_PROFILE_H
#define LOCALEMGR_SUPPORT_PROFILE_H

#include <vector>

#include "platform/wstring.h"
#include "support/paths.h"

namespace lm {

// The value of `key` in `section` of the file `fileName` in the module directory, at most 259
// characters; empty when the section or key is empty (no file is read then) or when the file,
// section or key is missing. Exhausted memory is thrown (std::bad_alloc): an empty value would
// be taken for a missing one.
WString ReadProfileString(WStringView section, WStringView key, WStringView fileName,
                          const InstallPaths& paths = InstallPaths());

// The values of the keys `keyPrefix`1, `keyPrefix`2, ... (decimal, no leading zeros) in
// `section` of the file `fileName` in the module directory, up to the first empty or missing
// one: each what ReadProfileString gives for its key, the file read once for all of them.
// Empty when the section or the prefix is empty (no file is read then). Exhausted memory is
// thrown (std::bad_alloc), like the reader's.
std::vector<WString> ReadProfileList(WStringView section, WStringView keyPrefix,
                                     WStringView fileName,
                                     const InstallPaths& paths = InstallPaths());

// Writes the value, creating file, section and key as needed. An existing file first loses its
// read-only, hidden and system marks (they are not restored). False when the section or key is
// empty, when the value holds CR, LF or NUL (it would add lines to the file), or when the write
// fails. Exhausted memory is thrown (std::bad_alloc), like the reader's.
bool WriteProfileString(WStringView section, WStringView key, WStringView value,
                        WStringView fileName, const InstallPaths& paths = InstallPaths());

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_PROFILE_H
