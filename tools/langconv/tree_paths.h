// tree_paths.h: the names a catalogue gives (its module and language) checked before they
// become a path, and the language file they name resolved inside the install tree.
//
// A catalogue comes from outside (a translator, an agency, a platform): its X-Module and
// X-Language-Code, or its XLIFF file id, original and trgLang, are taken only when the module
// is a plain folder name and the code a language code, and the file they name is written only
// when, with every symbolic link followed, it lies inside the tree.
#ifndef LOCALEMGR_TOOLS_LANGCONV_TREE_PATHS_H
#define LOCALEMGR_TOOLS_LANGCONV_TREE_PATHS_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace langconv {

// Why `name` cannot be a module's folder name under Plugins/, or nothing when it is a plain
// name: not empty, UTF-8, no NUL or other control character, no path separator, not `.` or
// `..`, and nothing Windows cannot hold (`<>:"|?*`, a trailing dot or blank, a device name such
// as CON or LPT1).
std::optional<std::string> ModuleNameProblem(std::string_view name);

// Why `code` is not a language code, or nothing when it is one: `_` followed by one or more
// ASCII letters, digits and `-`, as in `_de-de`.
std::optional<std::string> LanguageCodeProblem(std::string_view code);

// `text` quoted for a message: printable characters as they are, `"` and `\` escaped, control
// characters and bytes that are not UTF-8 as \xHH (C1 controls as \u00HH).
std::string Shown(std::string_view text);

// The language file of `module` (a checked name whose folder exists) for `code` in the tree at
// `root`, its folder and every symbolic link on the way to the file resolved. Nothing, with
// `problem` set, when its name is longer than a file system holds (255 bytes), when it cannot be
// resolved, or when it lies outside the tree (a link leading out of it counts as outside).
std::optional<std::filesystem::path> LanguageFileInTree(const std::filesystem::path& root,
                                                        const std::string& module,
                                                        const std::string& code,
                                                        std::string& problem);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_TREE_PATHS_H
