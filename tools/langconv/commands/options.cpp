/*
 * Turns the command line into an Options value in one pass from left to right, and holds the usage
 * and help texts. Parse takes the first argument as the command, offers each later one to
 * TakeOption, keeps what is no option as a file where the command takes files, and lets Missing
 * check the whole at the end. Problems come back as text rather than being printed; Usage is what
 * prints such a text and gives the exit status for it. Which options exist depends on the command,
 * so the command has to be known before any option is read.
 */
#include "options.h"

#include <iostream>
#include <set>

#include "tools/common/tool_support.h"

namespace langconv {

// Usage prints this after the problem. The options listed per command mirror the conditions in
// TakeOption, so a change to one belongs in the other.
const char kUsage[] =
    "usage: langconv export --root DIR --out DIR [--po] [--xliff [1.2|2.0]]\n"
    "                       [--module NAME]... [--language CODE]... [--customize NAME]\n"
    "       langconv import --root DIR [--dry-run] [--untranslated mark|omit]\n"
    "                       [--language CODE] [--allow-placeholder-changes] FILE...\n"
    "       langconv merge  --root DIR FILE.po...\n"
    "       langconv pseudo --root DIR [--register]\n"
    "       langconv add-language --root DIR CODE --name NATIVE_NAME [--short-name NAME] [--rtl]\n"
    "       langconv compile --root DIR [--module NAME]... [--language CODE]\n"
    "       langconv --help | --version\n";

// The default of writing both formats, described here under --po and --xliff, is applied in
// Missing; the two have to change together.
const char kHelp[] =
    "\n"
    "Carries a module's language files to gettext PO and XLIFF 1.2 or 2.0 files and back, and\n"
    "makes pseudo languages, with the library's own reading and escape rules.\n"
    "\n"
    "commands:\n"
    "  export   write OUT/<Module>/<Module>.pot, and <Module><code>.po and <Module><code>.xlf\n"
    "           for every language of the tree but English (the source)\n"
    "  import   write the language files of PO or XLIFF files into the tree (the module and\n"
    "           the language come from the file; an id left untranslated gets the English\n"
    "           text, marked untranslated=\"yes\")\n"
    "  merge    bring PO files up to date with their module's English file, as msgmerge does\n"
    "  pseudo   write the pseudo languages _qps-ploc and _qps-plocm of every module\n"
    "  add-language  write a new language's XFramePlugin file (its name and layout, the other\n"
    "           texts English, marked untranslated) and LocaleMgrPlugin file (the switch\n"
    "           question's texts, likewise), register it as --register does (and in\n"
    "           SysConfig.dat when that list is in use) and check that the service offers it;\n"
    "           nothing is written when any of it cannot be, and a failed write is taken back\n"
    "  compile  write beside each language file its compiled form (<file>.lang.lmc), which\n"
    "           the library answers from, without reading the XML, while the file is unchanged;\n"
    "           run it when the tree is built or installed, and again after files are edited\n"
    "\n"
    "options:\n"
    "  --root DIR         the install tree (every command)\n"
    "  --out DIR          export: the folder the files go to\n"
    "  --po               export: PO files (and the template) only\n"
    "  --xliff [VERSION]  export: XLIFF files only (with --po too: both, the default), in\n"
    "                     XLIFF 1.2 (the default) or 2.0\n"
    "  --module NAME      export, compile: this module only (given again: each one named)\n"
    "  --customize NAME   export: a customisation whose variants (IDS_X_NAME) are entries of\n"
    "                     their own, besides those the configuration names\n"
    "  --dry-run          import: read and check every catalogue, write nothing\n"
    "  --untranslated omit  import: leave untranslated ids out (they answer an empty text)\n"
    "                     instead of writing their English texts, marked (mark, the default)\n"
    "  --allow-placeholder-changes  import: take translations whose printf conversions differ\n"
    "                     from the English text's as msgfmt --check refuses (one missing, added\n"
    "                     or of another type); without it such a catalogue is refused\n"
    "  --language CODE    export: this language only (given again: each one named; _en-us\n"
    "                     only so); import: the language of files that do not name it the\n"
    "                     langconv way (without it: their Language through\n"
    "                     LangAreaForShort.xml, or their name, as <Module><code>.po);\n"
    "                     compile: this language's files only\n"
    "  --register         pseudo: also list both languages in LangAreaForShort.xml and\n"
    "                     LocaleMgrConfig.xml, then check that the service offers them\n"
    "  --name NAME        add-language: the language's name in the language (IDS_LANGUAGE_NAME)\n"
    "  --short-name NAME  add-language: its name in the configuration files (ASCII; the --name\n"
    "                     when not given)\n"
    "  --rtl              add-language: the language is written right to left\n"
    "  -h, --help         this text\n"
    "  --version          langconv's version\n"
    "\n"
    "exit status: 0 done, 1 a file could not be read or written, a catalogue was refused, or\n"
    "the service does not offer a registered pseudo language, 2 a usage error or exhausted\n"
    "memory.\n";

// Returns 2, the status the help text gives for usage errors, so that a command can end with
// `return Usage(...)`. The problem often quotes an argument as typed, which is why it goes through
// Printable while the fixed text does not.
int Usage(const std::string& problem) {
  std::cerr << "langconv: " << toolsupport::Printable(problem) << '\n'
            << kUsage << "Try 'langconv --help' for more information.\n";
  return 2;
}

namespace {

// True for --help, -h and --version, which end the command line.
bool HelpOrVersion(const std::string& arg, Options& options) {
  // Both flags are assigned on each call, so an ordinary argument sets them to false. Nothing is
  // lost by that, as Parse returns at the first match.
  options.help = arg == "--help" || arg == "-h";
  options.version = arg == "--version";
  return options.help || options.version;
}

// Takes one option of the command, with its value when it has one (`value`, the argument after
// it); false when the command has no such option.
bool TakeOption(const std::string& arg, const std::string& value, Options& options) {
  // Each branch pairs an option with the commands that accept it, so `import --out x` falls
  // through to false and Parse reports "unknown option --out for import". Options that append
  // (--module, and --language for export) add up when repeated; for the others that store a value
  // the last one wins.
  const std::string& command = options.command;
  if (arg == "--root") {
    options.root = value;
  } else if (arg == "--out" && command == "export") {
    options.out = value;
  } else if (arg == "--module" && (command == "export" || command == "compile")) {
    options.modules.push_back(value);
  } else if (arg == "--customize" && command == "export") {
    options.customize = value;
  } else if (arg == "--po" && command == "export") {
    options.po = true;
  } else if (arg == "--xliff" && command == "export") {
    options.xliff = true;
  } else if (arg == "--dry-run" && command == "import") {
    options.dryRun = true;
  } else if (arg == "--untranslated" && command == "import") {
    // Parse has already refused values other than mark and omit, so false here means mark. A later
    // `--untranslated mark` undoes an earlier omit.
    options.omitUntranslated = value == "omit";
  } else if (arg == "--allow-placeholder-changes" && command == "import") {
    options.allowPlaceholderChanges = true;
  } else if (arg == "--language" && (command == "import" || command == "compile")) {
    options.language = value;
  } else if (arg == "--language" && command == "export") {
    options.languages.push_back(value);
  } else if (arg == "--name" && command == "add-language") {
    options.name = value;
  } else if (arg == "--short-name" && command == "add-language") {
    options.shortName = value;
  } else if (arg == "--rtl" && command == "add-language") {
    options.rtl = true;
  } else if (arg == "--register" && command == "pseudo") {
    options.registerLanguages = true;
  } else {
    return false;
  }
  return true;
}

// Must name the same options as the branches of TakeOption that use `value`: one left out here
// would be given an empty string, and its value would then be read as an argument of its own.
// --xliff is absent because its version is optional; Parse handles it separately.
bool TakesValue(const std::string& arg) {
  return arg == "--root" || arg == "--out" || arg == "--module" || arg == "--customize" ||
         arg == "--untranslated" || arg == "--language" || arg == "--name" || arg == "--short-name";
}

// What the whole command line lacks, once every argument is taken.
std::optional<std::string> Missing(Options& options) {
  if (!options.root) return options.command + " needs --root";
  if (options.command == "export" && !options.out) return "export needs --out";
  if ((options.command == "import" || options.command == "merge") && options.files.empty()) {
    return options.command + " needs at least one file";
  }
  // The language code of add-language is kept as the single element of `files`. An empty `--name
  // ""` counts as missing too.
  if (options.command == "add-language" && (options.files.empty() || options.name.empty())) {
    return "add-language needs a language code and --name";
  }
  // Not a check but a default: with neither format asked for, both are written. It has to wait
  // until all arguments are taken, since `--xliff` alone must leave `po` false.
  if (!options.po && !options.xliff) options.po = options.xliff = true;
  return std::nullopt;
}

}  // namespace

// Returns the problem, or nothing on success. Nothing is also returned for help and version,
// before Missing has run, so a caller has to look at those two flags before relying on `root` or
// the rest. Expects fresh Options, as the lists are appended to.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options) {
  if (args.empty()) return "no command given";
  if (HelpOrVersion(args[0], options)) return std::nullopt;
  options.command = args[0];
  static const std::set<std::string> kCommands = {"export", "import",       "merge",
                                                  "pseudo", "add-language", "compile"};
  // Comes before the lookup so that `--root DIR export` is reported as an unknown option: the
  // command must stand first.
  if (options.command.starts_with("-")) return "unknown option " + options.command;
  if (!kCommands.contains(options.command)) return "unknown command " + options.command;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue = TakesValue(arg);
    // Guards the reads of `args[i + 1]` below, which rely on a value being there.
    if (takesValue && i + 1 >= args.size()) return arg + " needs a value";
    if (HelpOrVersion(arg, options)) return std::nullopt;
    if (arg == "--untranslated" && args[i + 1] != "mark" && args[i + 1] != "omit") {
      return "--untranslated takes mark or omit, not " + args[i + 1];
    }
    if (TakeOption(arg, takesValue ? args[i + 1] : std::string(), options)) {
      i += takesValue ? 1 : 0;
      // --xliff takes its version when one follows.
      if (arg == "--xliff" && i + 1 < args.size() &&
          (args[i + 1] == "1.2" || args[i + 1] == "2.0")) {
        // Consumes the version. With `--xliff 1.3` nothing is consumed, and the next turn reports
        // "unexpected argument 1.3".
        options.xliffVersion = args[++i] == "1.2" ? XliffVersion::k12 : XliffVersion::k20;
      }
    } else if (arg.starts_with("--")) {
      return "unknown option " + arg + " for " + options.command;
    } else if (options.command == "import" || options.command == "merge" ||
               (options.command == "add-language" && options.files.empty())) {
      // For add-language only the first such argument lands here; a second one finds `files`
      // filled and is refused.
      options.files.push_back(arg);
    } else {
      return "unexpected argument " + arg;
    }
  }
  return Missing(options);
}

}  // namespace langconv
