// tool_tree.h: langcheck, langconv and localehost run as a translator runs them, on both
// targets, in a copy of the sample installation under a folder whose name is not ASCII.
#ifndef LOCALEMGR_TESTS_TOOLS_TOOL_TREE_H
#define LOCALEMGR_TESTS_TOOLS_TOOL_TREE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "install_tree.h"

namespace lmtest {

#if defined(_WIN32)
inline const std::string kExe = ".exe";
#else
inline const std::string kExe = "";
#endif

// The installation the tools work on, inside the test's tree: letters of code page 1252 only,
// so that langcheck has no reason to object to the path.
inline const std::string kSample = "Übersetzung €";
// Where exports and reports go: outside the installation, and outside code page 1252.
inline const std::string kOutside = "Ausgabe Ω 中文";

inline std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A path of the test's tree as a command-line argument: the platform's own form (backslashes
// on Windows), in UTF-8.
inline std::string Arg(const InstallTree& tree, const std::string& relative) {
  return Utf8Of(tree.Path(relative));
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// True when the bytes are well-formed UTF-8 (checked here, apart from the library's converters).
inline bool IsUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    char32_t c = lead & (0xFFu >> (length == 1 ? 1 : length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3Fu);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
    i += length;
  }
  return true;
}

// The sample installation in kSample, with langcheck, langconv, localehost and the plug-in
// beside it, as a translator's copy of the product holds them.
inline void InstallToolsWithSample(const InstallTree& tree) {
  tree.CopyDirectoryFromBuild("samples/install", kSample);
  for (const std::string tool : {"langcheck", "langconv", "localehost"}) {
    tree.CopyFromBuild(tool + kExe, kSample + "/" + tool + kExe);
  }
  tree.CopyFromBuild(PluginFileName(), kSample + "/Plugins/LocaleMgrPlugin/" + PluginFileName());
}

// Runs one of the tools of kSample. Whatever it prints must be UTF-8, and its lines must end
// the platform's way throughout (RunProgram has taken CR LF to LF on Windows: a carriage
// return left over is a line written with the wrong end).
inline ProgramResult RunTool(const InstallTree& tree, const std::string& tool,
                             const std::vector<std::string>& args) {
  ProgramResult result = tree.RunProgram(kSample + "/" + tool + kExe, args);
  const std::string what = tool + (args.empty() ? "" : " " + args.front());
  EXPECT_TRUE(IsUtf8(result.output)) << what << " printed text that is not UTF-8:\n"
                                     << result.output;
  EXPECT_FALSE(Contains(result.output, "\r")) << what << " printed a carriage return:\n"
                                              << result.output;
  return result;
}

// A file the tools wrote: the same bytes on every target, so never a carriage return that the
// file's own content did not ask for.
inline void ExpectNoCarriageReturn(const InstallTree& tree, const std::string& relative) {
  const std::string bytes = tree.Read(relative);
  EXPECT_NE(bytes, "<missing>") << relative;
  EXPECT_FALSE(Contains(bytes, "\r")) << relative << " holds a carriage return";
}

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_TOOLS_TOOL_TREE_H
