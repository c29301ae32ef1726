// localehost's command line.
#include "options.h"

namespace localehost {

// Holds the help text and sorts the argument list, in one pass from left to right, into option
// fields and plain words. The words keep their order: the first is the command, the rest its
// arguments. Parse does not know the commands; Run checks the name and the number of arguments,
// and a command itself refuses an option that does not suit it. The help text is written by hand,
// so a change to kCommands, to Parse or to an exit status has to be made here too.
const char kUsage[] =
    "usage: localehost [OPTION...] COMMAND [ARGUMENT...]\n"
    "\n"
    "Brings up the locale manager plug-in of the install tree this program lies\n"
    "in, as a host would, and answers one command.\n"
    "\n"
    "commands:\n"
    "  info             the current language: code, display name, layout direction\n"
    "                   and the customisation suffix\n"
    "  list             the languages a user can choose, with their codes (* marks\n"
    "                   the current one)\n"
    "  get ID           the text of string ID in the current language, from module\n"
    "                   XFramePlugin unless --module or --file says otherwise. A\n"
    "                   line feed of the text is shown as a line break, any other\n"
    "                   control character as an escape (\\t, \\x1b); a backslash of\n"
    "                   the text stays as it is, so a literal \\n shows as \\n. An\n"
    "                   empty answer (the id is missing or its text is empty: the\n"
    "                   plug-in answers both alike) prints an empty line and a\n"
    "                   warning on standard error, and still exits 0.\n"
    "  plural ID N      the plural message ID for the number N (5, 1.5) in the\n"
    "                   current language: the category of N by the language's\n"
    "                   CLDR rules, the id that answered (ID:category, else\n"
    "                   ID:other, else ID) and its text with N in its placeholder.\n"
    "                   Module XFramePlugin unless --module says otherwise; a\n"
    "                   negative N follows --. No answer warns, as get does.\n"
    "  switch LANGUAGE  switch to a language given by its code (_de-de or de-de)\n"
    "                   or its display name (Deutsch). Letter case and full-width\n"
    "                   forms do not matter (deutsch, DEUTSCH and full-width\n"
    "                   letters all name Deutsch); an exact name always wins. A\n"
    "                   name that fits several languages lists them, one that fits\n"
    "                   none lists the close ones first; either switches to none.\n"
    "                   The current language answers \"already current\": nothing\n"
    "                   is stored or notified.\n"
    "\n"
    "options:\n"
    "  --module NAME     get, plural: the module whose language files answer\n"
    "                    (default XFramePlugin)\n"
    "  --file PATH       get: this language file answers, instead of a module's\n"
    "  --device NAME     the device name the host reports to the plug-in (the\n"
    "                    <device> sections of LocaleMgrConfig.xml)\n"
    "  --customize NAME  the customisation name: strings IDS_X_NAME override\n"
    "                    IDS_X, and the <customize> sections of LocaleMgrConfig.xml\n"
    "                    apply\n"
    "  --json            answer in JSON, for scripts: texts exact, errors as\n"
    "                    {\"error\": ...}\n"
    "  -h, --help        this text\n"
    "  --version         the version of localehost\n"
    "  --                what follows is the command and its argument, even when\n"
    "                    it starts with -\n"
    "\n"
    "Exit status: 0 done, 1 the plug-in could not answer (no library, failed\n"
    "start, unknown or ambiguous language, failed switch, a choice that RunInfo.ini\n"
    "did not keep) or the answer could not be written, 2 usage error or exhausted\n"
    "memory.\n"
    "\n"
    "The plug-in is loaded from Plugins/LocaleMgrPlugin/ beside this program, and\n"
    "every file it reads lies beside this program too.\n";

// Sets `error` only when it returns nothing. The loop starts at index 0, so `args` must come
// without the program's name. --help and --version merely set a flag, so a faulty option after
// them still fails the whole line.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves `i` past it, so that the loop does
    // not read it again. The value is taken whatever it looks like: in "--device --json info" the
    // device is named "--json" and JSON stays off. A repeated option overwrites the earlier value.
    auto value = [&](std::string& into) {
      // With three arguments and --module as the last, i is 2 and 3 >= 3 holds: no value is left
      // to take.
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    // An empty argument and a lone "-" are words, by the size test. Options are recognised after
    // the command too, so "get ID --json" equals "--json get ID". After "--" everything is a word,
    // even a second "--": "plural ID -- -5" gives the words plural, ID and -5, whereas without it
    // -5 would be an unknown option.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--device") {
      if (!value(options.device)) return std::nullopt;
    } else if (arg == "--customize") {
      if (!value(options.customize)) return std::nullopt;
    } else if (arg == "--module") {
      if (!value(options.module)) return std::nullopt;
      // Kept apart because `module` has a default: its value alone cannot tell "--module
      // XFramePlugin" from no option at all.
      options.moduleGiven = true;
    } else if (arg == "--file") {
      if (!value(options.file)) return std::nullopt;
    } else {
      // Options are compared whole, so a joined form such as "--module=NAME" ends here as well.
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // Checked after the loop, so the order of the two options does not matter. A --file with an
  // empty value counts as not given, as it does in RunGet.
  if (options.moduleGiven && !options.file.empty()) {
    error = "give --module or --file, not both";
    return std::nullopt;
  }
  return options;
}

}  // namespace localehost
