// options.h: localehost's command line: what was asked for, and the usage text.
#ifndef LOCALEMGR_TOOLS_LOCALEHOST_OPTIONS_H
#define LOCALEMGR_TOOLS_LOCALEHOST_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

namespace localehost {

struct Options {
  std::string device, customize, module = "XFramePlugin", file;
  bool json = false, help = false, version = false, moduleGiven = false;
  std::vector<std::string> words;  // the command and its arguments
};

// The text of --help.
extern const char kUsage[];

// The options of `args` (main's arguments after the program name, UTF-8); nullopt with
// `error` set on a usage error.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);

}  // namespace localehost

#endif  // LOCALEMGR_TOOLS_LOCALEHOST_OPTIONS_H
