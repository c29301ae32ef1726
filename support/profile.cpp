/*
 * Reads and writes INI values through the platform layer, with paths.ModuleFile locating the named
 * file at each call. The functions share no state. Each refuses empty section or key names before
 * touching a file, copies its views into strings for the C-string calls, and turns failures other
 * than std::bad_alloc into a plain result: an empty string, a shortened list or false.
 */
#include "support/profile.h"

#include <new>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "support/paths.h"

namespace lm {

WString ReadProfileString(WStringView section, WStringView key, WStringView fileName,
                          const InstallPaths& paths) {
  try {
    if (section.empty() || key.empty()) return WString();
    const WString sectionText(section), keyText(key);
    return platform::ReadProfileValue(sectionText.c_str(), keyText.c_str(),
                                      paths.ModuleFile(fileName).c_str());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return WString();
  }
}

std::vector<WString> ReadProfileList(WStringView section, WStringView keyPrefix,
                                     WStringView fileName, const InstallPaths& paths) {
  // Declared outside the try block so that the values read before a failure are still there for
  // the handler to return.
  std::vector<WString> values;
  try {
    if (section.empty() || keyPrefix.empty()) return values;
    const WString sectionText(section);
    const platform::ProfileSection profile(sectionText.c_str(), paths.ModuleFile(fileName).c_str());
    // The loop has no bound of its own and ends only by return or throw. With prefix name and keys
    // name1, name2 and name4, name3 reads as empty and two values come back.
    for (unsigned n = 1;; ++n) {
      const std::string digits = std::to_string(n);
      WString key(keyPrefix);
      key.append(digits.begin(), digits.end());
      WString value = profile.Value(key.c_str());
      if (value.empty()) return values;
      values.push_back(std::move(value));
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    return values;  // the list ends where the reading failed, as at an empty value
  }
}

bool WriteProfileString(WStringView section, WStringView key, WStringView value,
                        WStringView fileName, const InstallPaths& paths) {
  try {
    if (section.empty() || key.empty()) return false;
    // A line break would add lines to the file; a NUL would cut the value short.
    if (value.find_first_of(WStringView(LM_TEXT("\r\n\0"), 3)) != WStringView::npos) {
      return false;
    }
    const WString sectionText(section), keyText(key), valueText(value);
    const WString path = paths.ModuleFile(fileName);
    if (platform::PathExists(path.c_str())) platform::ResetFileAttributes(path.c_str());
    return platform::WriteProfileValue(sectionText.c_str(), keyText.c_str(), valueText.c_str(),
                                       path.c_str());
  } catch (const std::bad_alloc&) {
    throw;  // exhausted memory is the caller's failure, not a file that cannot be written
  } catch (...) {
    return false;
  }
}

}  // namespace lm
