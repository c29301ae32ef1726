// tool_files.h: how the command-line tools read the files they are given and write the files
// they make. Every output goes through the library's durable replace (ReplaceFileDurably in
// platform/platform.h): a unique temporary created exclusively beside the target, the target's
// mode kept, file and folder flushed, then renamed; a target that is a symbolic link is written
// through to the file it names. A failure leaves the target as it was and no temporary behind,
// and comes back as a reason for the tool's message. A language file written gets its compiled
// form (resources/compiled_form.h), when it has one, made again from it, or removed.
#ifndef LOCALEMGR_TOOLS_COMMON_TOOL_FILES_H
#define LOCALEMGR_TOOLS_COMMON_TOOL_FILES_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace toolsupport {

// Reads a whole regular file into `bytes`. Nothing on success; otherwise why it could not be
// read ("is a directory", "No such file or directory", ...).
std::optional<std::string> ReadInputFile(const std::filesystem::path& path, std::string& bytes);

// Replaces (or creates) the file at `path` with `bytes`, creating missing folders on the way.
// Nothing on success; otherwise why it was not written. On POSIX a path that is not UTF-8 is
// refused: the library's paths are UTF-16, and such a path would name another file.
std::optional<std::string> WriteOutputFile(const std::filesystem::path& path,
                                           std::string_view bytes);

// Whether WriteOutputFile could replace the file at `path`, asked before a command that writes
// several files writes the first: the path is UTF-8, what is there (through a link) is a
// regular file, and its folder (or the nearest one there, when folders are to be made) takes a
// new file, tried with an empty one removed at once. Nothing when it could; otherwise why not.
// A write may still fail later (a full disk): a caller that needs all or nothing puts back
// what it wrote.
std::optional<std::string> ReplaceableProblem(const std::filesystem::path& path);

}  // namespace toolsupport

#endif  // LOCALEMGR_TOOLS_COMMON_TOOL_FILES_H
