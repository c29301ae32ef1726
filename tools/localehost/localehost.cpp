// localehost: a command-line host for the locale manager plug-in. It loads LocaleMgrPlugin
// from its own install tree (Plugins/LocaleMgrPlugin/ beside the executable), gives it a host
// framework with a multi-device manager and a notification service that reports what it
// receives, and answers one command:
//
//   localehost [--device NAME] [--customize NAME] [--json] COMMAND
//     info                          current language, display name, layout, customisation
//     list                          the languages a user can choose, the current one marked
//     get ID [--module M|--file F]  one string (module XFramePlugin unless given)
//     plural ID N [--module M]      the form of a plural message for the number N
//     switch LANGUAGE               switch to the language with this code or display name
//
// The commands live one function each in commands.cpp and switch_command.cpp, the host
// framework in host_framework.cpp; the choice of a language by a typed name is the host layer's
// (LocaleMgrLanguage.hpp), so that a host's Switch takes what localehost takes.
//
// `switch` takes a code (_de-de, or de-de) or a display name, compared first exactly, then
// folded: letter case and full-width forms do not count (see localemgr::AppendFolded). A name that
// fits several languages, or none, names the candidates (the close ones first) and switches to
// none; the current language is left alone, without a switch or a notification.
//
// Texts are shown inert: a control character of a language file, a file name or an argument
// appears as an escape (\n, \x1b, \u009b), and JSON output is always valid UTF-8. Only the text
// that `get` prints keeps its line feeds as line breaks (a literal backslash-n of the text
// still shows as \n, so the two stay apart).
//
// Exit status: 0 done (also "already current", and a `get` whose answer is empty, which is
// warned about on standard error), 1 the plug-in could not answer (no library, failed start,
// unknown or ambiguous language, failed switch, a choice that RunInfo.ini did not keep) or the
// answer could not be written, 2 usage error or exhausted memory.
#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "host_framework.h"
#include "options.h"
#include "tools/common/tool_support.h"

#ifndef LOCALEMGR_VERSION
#error "LOCALEMGR_VERSION (the project's version) is set by the build"
#endif

namespace localehost {

namespace {

struct Command {
  const char* name;
  std::size_t arguments;
  int (*run)(const Session&, std::ostream&);
};

constexpr Command kCommands[] = {
    {"info", 0, RunInfo},     {"list", 0, RunList},     {"get", 1, RunGet},
    {"plural", 2, RunPlural}, {"switch", 1, RunSwitch},
};

int Run(const Options& options) {
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "localehost " LOCALEMGR_VERSION "\n";
    return 0;
  }
  if (options.words.empty()) return Fail(options, 2, "no command given (try --help)");
  const std::string& name = options.words[0];
  const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&name](const Command& c) { return name == c.name; });
  if (command == std::end(kCommands)) {
    return Fail(options, 2, "unknown command " + name + " (try --help)");
  }
  if (options.words.size() != command->arguments + 1) {
    const char* const counts[] = {" takes no argument", " takes one argument",
                                  " takes two arguments"};
    return Fail(options, 2, name + counts[command->arguments]);
  }

  Framework framework;
  framework.devices.device = options.device;
  framework.devices.customize = options.customize;
  localemgr::Locale locale;
  if (!locale.Load(&framework)) return Fail(options, 1, locale.Error());
  framework.locale = locale.Raw();

  std::ostringstream out;
  const int status = command->run({options, locale, framework.notifier}, out);
  std::cout << out.str();
  return status;
}

}  // namespace

}  // namespace localehost

int main(int argc, char** argv) {
  return toolsupport::RunGuarded("localehost", [&] {
    std::string error;
    const auto options = localehost::Parse(toolsupport::Utf8Arguments(argc, argv), error);
    if (!options) {
      std::cerr << "localehost: " << toolsupport::Printable(error) << " (try --help)\n";
      return 2;
    }
    const int status = localehost::Run(*options);
    if (!toolsupport::StandardOutputWritten("localehost")) return std::max(status, 1);
    return status;
  });
}
