// langcheck: tells translators and module developers, before they ship, what the locale
// manager will make of an install tree's language files. It reads them with the library's own
// code (the same reader, conversions, escape expansion, file search and configuration rules as
// the running service), so what it reports is what the service will do.
//
// Its options and exit status are in kHelp below, which `langcheck --help` prints.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocaleMgr/HostFrameworkBase.hpp"
#include "LocaleMgr/IHostFramework.h"
#include "LocaleMgr/LocaleMgrIds.h"
#include "check_config.h"
#include "checks.h"
#include "platform/platform.h"
#include "report.h"
#include "service/locale_service.h"
#include "source_check.h"
#include "support/paths.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"
#include "tools/scan/explain.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// The host framework langcheck plays: a multi-device manager with the names asked for.
class ToolDevices final : public localemgr::MultiDeviceMgrBase {
 public:
  ToolDevices(std::string device, std::string customize)
      : device_(std::move(device)), customize_(std::move(customize)) {}
  // The pointer leads into this object's own string, which is not changed after construction, so
  // it is good for as long as the object lives.
  const char* GetDeviceName() override { return device_.c_str(); }
  const char* GetCustomizeName() override { return customize_.c_str(); }

 private:
  std::string device_;
  std::string customize_;
};

// Offers a single service, the multi-device manager. It holds only a reference to the ToolDevices,
// which must outlive both this host and whoever was handed the pointer.
class ToolHost final : public localemgr::HostFrameworkBase {
 public:
  explicit ToolHost(ToolDevices& devices) : devices_(devices) {}
  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (out == nullptr || guid == nullptr) return false;
    // The GUID is compared by content, not by address, and the id must match too. On a refusal
    // *out is left as it was.
    if (std::string_view(guid) != localemgr::kMultiDeviceMgrGuid ||
        id != localemgr::kMultiDeviceMgrServiceId) {
      return false;
    }
    *out = &devices_;
    return true;
  }

 private:
  ToolDevices& devices_;
};

// What langcheck reads beside the tree: the project's checker configuration, the host's sources.
struct CheckInputs {
  std::optional<std::string> config;               // --config FILE
  std::vector<std::string> sources;                // --sources DIR...
  std::vector<langcheck::LookupKeyword> keywords;  // --keyword NAME:ID_ARG[,MODULE_ARG]
};

// Takes args[i] when it is an option of the inputs (moving i past its values). A problem when
// its values are wrong; `taken` says whether it was one.
std::optional<std::string> ParseInputOption(const std::vector<std::string>& args, std::size_t& i,
                                            CheckInputs& inputs, bool& taken) {
  // This refers to the option's own element, so the tests on arg below still see the option after
  // i has moved on to its values.
  const std::string& arg = args[i];
  taken = arg == "--config" || arg == "--sources" || arg == "--keyword";
  if (!taken) return std::nullopt;
  // Only --sources refuses a first value that begins with a dash, because its list runs up to the
  // next option. --config and --keyword take whatever follows them.
  if (i + 1 >= args.size() || (arg == "--sources" && args[i + 1].starts_with("-"))) {
    return arg + " needs a value";
  }
  if (arg == "--config") inputs.config = args[++i];
  // Leaves i on the last value taken: for "--sources src lib --json" it stores src and lib and
  // stops on lib, so the caller's loop goes on to --json. A repeated --sources adds to the list.
  while (arg == "--sources" && i + 1 < args.size() && !args[i + 1].starts_with("-")) {
    inputs.sources.push_back(args[++i]);
  }
  if (arg == "--keyword") {
    const auto keyword = langcheck::ParseKeyword(args[++i]);
    if (!keyword) return "--keyword " + args[i] + ": not NAME:ID_ARG[,MODULE_ARG]";
    inputs.keywords.push_back(*keyword);
  }
  return std::nullopt;
}

// Reads the inputs into `config` and `sources`; the message for standard error when one cannot
// be read.
std::optional<std::string> LoadInputs(const CheckInputs& inputs, langcheck::CheckConfig& config,
                                      langcheck::SourceScan& sources) {
  // Keywords matter only to the source scan, so without --sources they are parsed but not used.
  if (!inputs.sources.empty()) {
    std::vector<langcheck::LookupKeyword> keywords = inputs.keywords;  // the host's first
    for (const auto& keyword : langcheck::BuiltInKeywords()) keywords.push_back(keyword);
    // A failure here returns before the configuration file is opened, so only the first problem is
    // reported.
    if (auto problem = langcheck::ScanSources(inputs.sources, keywords, sources)) return problem;
  }
  // Without --config the caller's configuration stays as it was constructed, and that is no error.
  if (!inputs.config) return std::nullopt;
  std::string bytes;
  const fs::path path = langcheck::PathFromUtf8(*inputs.config);
  if (const auto problem = toolsupport::ReadInputFile(path, bytes)) {
    return toolsupport::Printable(*inputs.config) + ": " + *problem;
  }
  return langcheck::ParseCheckConfig(bytes, *inputs.config, config);
}

struct Options {
  CheckInputs inputs;
  std::optional<std::string> root;
  std::string device;
  std::string customize;
  std::optional<std::string> html;
  bool json = false;
  bool explain = false;
  bool warnOnly = false;
  bool help = false;
  bool version = false;
  unsigned codePage = 1252;
  // What the report shows.
  bool text = false;
  langcheck::ReportFilter filter;
  // Stays empty unless --max-findings or --all is given, so the writers can tell a chosen limit
  // from none and use their own default.
  std::optional<std::size_t> findingsPerGroup;
};

constexpr char kUsage[] =
    "usage: langcheck [--root DIR] [--device NAME] [--customize NAME] [--explain] [--json]\n"
    "                 [--html FILE] [--text] [--codepage 1252|65001] [--warn-only]\n"
    "                 [--config FILE] [--sources DIR... [--keyword NAME:ID_ARG[,MODULE_ARG]]...]\n"
    "                 [--max-findings N | --all] [--module NAME] [--language CODE]\n"
    "                 [--kind KIND] [--severity error|warning|info]\n"
    "       langcheck --help | --version\n";

// Printed directly after kUsage, hence the empty line it begins with.
constexpr char kHelp[] =
    "\n"
    "Tells what the locale manager will make of an install tree's language files: files it\n"
    "cannot use, ids missing or only in a translation, placeholders, accelerators and blanks that\n"
    "differ from English, texts left in English, customised ids, display names, the\n"
    "configuration's languages, install paths Windows cannot open, and the share of each module\n"
    "translated. It reads them with the library's own code.\n"
    "\n"
    "options:\n"
    "  --root DIR         the install tree (the host's executable directory); default: the tree\n"
    "                     langcheck is installed in (its own directory)\n"
    "  --device NAME      the device name the host reports, as its multi-device manager would\n"
    "                     (default: none): the configuration's rules for it apply\n"
    "  --customize NAME   the customisation name the host reports (default: none): the\n"
    "                     configuration's rules for it apply, and IDS_X_NAME overrides IDS_X\n"
    "  --explain          replay the language configuration step by step, then the language\n"
    "                     list and the start-up language; alone, that is the whole text\n"
    "                     report; with --text, it follows the summary; with --json, it is the\n"
    "                     report's \"explain\" member\n"
    "  --json             the report as JSON on standard output instead of text: the summary,\n"
    "                     then every finding the filters keep\n"
    "  --html FILE        write the report as one self-contained HTML page instead of text\n"
    "  --text             the text report on standard output as well (with --html)\n"
    "  --codepage N       the Windows ANSI code page install paths must fit: 1252 (default) or\n"
    "                     65001 (UTF-8)\n"
    "  --warn-only        exit 0 even when there are errors\n"
    "  --config FILE      the project's checker configuration: texts allowed to stay in English\n"
    "                     and findings suppressed, by kind, module, language and id (README)\n"
    "  --sources DIR...   also read the host's C and C++ sources (folders or files): ids its\n"
    "                     lookups (GetString, String, StringFromFile, Module(...).Get) use that\n"
    "                     the module's English file lacks (error), English ids no code uses\n"
    "                     (warning), and calls whose id or module is no literal (info)\n"
    "  --keyword NAME:ID_ARG[,MODULE_ARG]\n"
    "                     with --sources: NAME is a lookup too, its id and module the arguments\n"
    "                     so numbered from 1 (e.g. Tr:1 or Text:2,1); may be repeated\n"
    "  --max-findings N   show at most N findings of each group (default: 3 in the text\n"
    "                     report, 25 on the page) and say how many more there are\n"
    "  --all              show every finding\n"
    "  --module NAME      only this module's findings and matrix column (may be repeated, or\n"
    "                     NAME,NAME)\n"
    "  --language CODE    only this language's findings and matrix row (_de-de; likewise)\n"
    "  --kind KIND        only findings of this kind (missing-id, placeholders, ...; likewise)\n"
    "  --severity LEVEL   only findings of LEVEL or worse: error, warning or info\n"
    "  -h, --help         this text\n"
    "  --version          langcheck's version\n"
    "The filters apply to every form, its totals and the exit status.\n"
    "\n"
    "The text report and the page open with the summary (totals by severity and kind, the\n"
    "share of each module's messages translated with the languages most missing first, the\n"
    "customised ids), then list the findings grouped by module, language and kind.\n"
    "\n"
    "exit status: 0 nothing would fail at run time (warnings only), 1 errors (an unusable file,\n"
    "an id missing from a shipped language, ...), 2 a usage error, a report that could not be\n"
    "written, or exhausted memory.\n";

// The problem may quote raw arguments, so it goes through Printable before reaching the terminal.
// The result is the exit status, which lets Run return this call directly.
int Usage(const std::string& problem) {
  std::cerr << "langcheck: " << toolsupport::Printable(problem) << '\n'
            << kUsage << "Try 'langcheck --help' for more information.\n";
  return 2;
}

// The options of what the report shows. Empty when args[i] is one of them, parsed (i moved past
// its value); an error text when it is one and wrong; none when it is another option.
std::optional<std::string> ParseReportOption(const std::vector<std::string>& args, std::size_t& i,
                                             Options& options) {
  const std::string& arg = args[i];
  if (arg == "--text") {
    options.text = true;
    return "";
  }
  if (arg == "--all") {
    // Shares its field with --max-findings, so whichever of the two comes last on the command line
    // wins.
    options.findingsPerGroup = langcheck::kEveryFinding;
    return "";
  }
  if (arg != "--max-findings" && arg != "--module" && arg != "--language" && arg != "--kind" &&
      arg != "--severity") {
    return std::nullopt;
  }
  if (i + 1 >= args.size()) return arg + " needs a value";
  const std::string& value = args[++i];
  if (arg == "--max-findings") {
    char* end = nullptr;
    const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    // strtoull would skip leading blanks and accept a sign, so the first character must be a
    // digit: "-5", "+5" and " 5" are refused. The check on end refuses trailing text such as
    // "12x".
    if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0') {
      return "--max-findings needs a number, not " + value;
    }
    options.findingsPerGroup = static_cast<std::size_t>(n);
    return "";
  }
  // A later --severity replaces an earlier one, whereas the names given to --module, --language
  // and --kind add up.
  if (arg == "--severity") {
    if (value == "error") {
      options.filter.least = langcheck::Severity::kError;
    } else if (value == "warning") {
      options.filter.least = langcheck::Severity::kWarning;
    } else if (value == "info") {
      options.filter.least = langcheck::Severity::kInfo;
    } else {
      return "unknown severity " + value + " (error, warning or info)";
    }
    return "";
  }
  std::vector<std::string>& list = arg == "--module"     ? options.filter.modules
                                   : arg == "--language" ? options.filter.languages
                                                         : options.filter.kinds;
  // For "a,b" the first pass takes "a" and sets start to 2; the second finds no comma, and substr
  // limits the oversized count to the rest, "b". An empty name, as in "a," or "a,,b", is an error.
  for (std::size_t start = 0;;) {
    const std::size_t comma = value.find(',', start);
    const std::string name = value.substr(start, comma - start);
    if (name.empty()) return arg + " needs a name, not \"" + value + "\"";
    list.push_back(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return "";
}

// Parses the command line; an error text when it is wrong. --help and --version end it.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value, so the loop's own increment then reaches the next option. The value
    // may begin with a dash: "--device -x" names the device -x.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    bool taken = false;
    // Asked first, as these options may take several arguments. When it does not take the option
    // it leaves i alone, so the tests below still look at the same argument.
    if (auto problem = ParseInputOption(args, i, options.inputs, taken)) return problem;
    if (taken) continue;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      // Returns without looking at the rest: "--help --bad" prints the help, while "--bad --help"
      // is a usage error.
      return std::nullopt;
    } else if (arg == "--version") {
      options.version = true;
      return std::nullopt;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--explain") {
      options.explain = true;
    } else if (arg == "--warn-only") {
      options.warnOnly = true;
    } else if (arg == "--root" || arg == "--html" || arg == "--device" || arg == "--customize" ||
               arg == "--codepage") {
      if (!value(text)) return arg + " needs a value";
      // A repeated option overwrites its earlier value, so the last one counts.
      if (arg == "--root") options.root = text;
      if (arg == "--html") options.html = text;
      if (arg == "--device") options.device = text;
      if (arg == "--customize") options.customize = text;
      if (arg == "--codepage") {
        char* end = nullptr;
        const unsigned long page = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' ||
            !langcheck::IsKnownCodePage(static_cast<unsigned>(page))) {
          return "unknown code page " + text;
        }
        options.codePage = static_cast<unsigned>(page);
      }
    } else if (const auto report = ParseReportOption(args, i, options)) {
      // An empty text means the option was accepted and its value consumed; anything else is the
      // message to show.
      if (!report->empty()) return *report;
    } else if (arg.starts_with("-")) {
      return "unknown option " + arg;
    } else {
      return "unexpected argument " + arg;
    }
  }
  return std::nullopt;
}

bool StdoutIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(fileno(stdout)) != 0;
#endif
}

// The install tree to check and its paths: --root's, else the tree langcheck is installed in.
std::optional<std::string> ResolveRoot(const Options& options, fs::path& root,
                                       lm::InstallPaths& paths) {
  // With an error code the file system calls report failure here instead of throwing, and the user
  // gets a usage message.
  std::error_code error;
  if (options.root) {
    // Made absolute first, then cleaned of "." and ".." by text alone, so symbolic links are not
    // resolved.
    root = fs::absolute(langcheck::PathFromUtf8(*options.root), error).lexically_normal();
    if (error || !fs::is_directory(root, error)) return "no directory " + *options.root;
    lm::WString directory = langcheck::WidePath(root);
    // InstallPaths is given the directory with a separator at its end. One that is already there,
    // as after "--root app/", is not doubled.
    if (directory.empty() || directory.back() != lm::platform::kPathSeparator) {
      directory += lm::platform::kPathSeparator;
    }
    paths = lm::InstallPaths(directory);
  } else {
    // Only root is worked out in this branch. The caller's default-constructed paths already stand
    // for the tool's own install and are left alone.
    const lm::WString directory = lm::GetModuleDirectory();
    if (directory.empty()) return "cannot find langcheck's own directory; give --root";
#if defined(_WIN32)
    root = fs::path(std::wstring(directory.begin(), directory.end()));
#else
    root = langcheck::PathFromUtf8(langcheck::Utf8(directory));
#endif
  }
  return std::nullopt;
}

int Run(int argc, char** argv) {
  Options options;
  // A wrong command line ends the run before any file is read.
  if (const auto problem = Parse(toolsupport::Utf8Arguments(argc, argv), options))
    return Usage(*problem);
  if (options.help || options.version) {
    if (options.help) std::cout << kUsage << kHelp;
    if (options.version) std::cout << "langcheck " << LOCALEMGR_VERSION << '\n';
    // Help that could not be written in full gives status 2, so a script does not take it for
    // success.
    return toolsupport::StandardOutputWritten("langcheck") ? 0 : 2;
  }

  fs::path root;
  lm::InstallPaths paths;  // the tool's own install unless --root names one
  // Must come before the scan and the service, which both work from these paths.
  if (const auto problem = ResolveRoot(options, root, paths)) return Usage(*problem);

  langcheck::CheckConfig config;
  langcheck::SourceScan sources;
  // Read before the tree is scanned, so a bad configuration or source path fails early. The
  // message stands without the usage text, as the command line itself was well formed.
  if (const auto problem = LoadInputs(options.inputs, config, sources)) {
    std::cerr << "langcheck: " << *problem << '\n';
    return 2;
  }

  const langcheck::Tree tree = langcheck::ScanTree(paths, root);

  // The service starts as a host running this device and customisation would start it. It is
  // asked for the configuration's outcome, then let go before the checks (it holds a copy of
  // every XFramePlugin file).
  ToolDevices devices(options.device, options.customize);
  // The host refers to devices, and the service is created on the host. Declared in this order
  // they are destroyed in reverse, so nothing is left pointing at a destroyed object.
  ToolHost host(devices);
  IHostFramework* const framework = &host;
  toolsupport::SetActivity("starting the service on " + langcheck::Utf8Path(root));
  std::unique_ptr<ILocaleMgrService> service = lm::CreateLocaleService(paths, framework);
  toolsupport::SetActivity("checking " + langcheck::Utf8Path(root));
  // Explain puts the configuration's findings here, and Check takes them over as the start of the
  // report's list, so both end up in one set.
  std::vector<langcheck::Finding> findings;
  langcheck::Explanation explanation =
      langcheck::Explain(paths, *service, tree, options.device, options.customize, findings);
  service.reset();
  // The values follow the field order of CheckOptions. The pointers lead to locals of this
  // function, which outlive the check. A null source pointer turns the source check off, while the
  // configuration is passed even when --config was not given.
  const langcheck::CheckOptions check{options.customize, options.codePage, &config,
                                      options.inputs.sources.empty() ? nullptr : &sources};
  const langcheck::Report report =
      langcheck::Check(tree, std::move(explanation), std::move(findings), check);

  // A module or language the filter names that the tree lacks is most likely misspelt.
  for (const std::string& module : options.filter.modules) {
    // Names are compared as typed against the tree. A misspelt one would otherwise select nothing
    // and end with status 0, as if there were no errors.
    if (tree.Find(module) == nullptr) return Usage("no module " + module + " in the tree");
  }
  for (const std::string& kind : options.filter.kinds) {
    const std::vector<std::string>& kinds = langcheck::FindingKinds();
    if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) continue;
    // A kind missing from the fixed list is still accepted when this report has a finding of it.
    // Only a kind found in neither place is refused, with the known ones listed.
    const bool given = std::any_of(report.findings.begin(), report.findings.end(),
                                   [&](const langcheck::Finding& f) { return f.kind == kind; });
    if (!given) {
      std::string names;
      for (const std::string& name : kinds) names += (names.empty() ? "" : ", ") + name;
      return Usage("unknown kind " + kind + " (the kinds: " + names + ")");
    }
  }
  for (const std::string& code : options.filter.languages) {
    // Tested against the languages found in the tree, not just those that ship, so a language the
    // configuration leaves out can still be selected.
    if (std::find(report.languages.begin(), report.languages.end(), code) ==
        report.languages.end()) {
      return Usage("no language " + code + " in the tree");
    }
  }
  // The report itself stays whole; the filter's outcome is held in the selection, which the
  // writers and the exit status use.
  const langcheck::Selection selection = langcheck::Select(report, options.filter);

  langcheck::WriteOptions write;
  write.explain = options.explain;
  // --explain alone shows just the replay; adding --text brings the summary back.
  write.explainOnly = options.explain && !options.text;
  // Counts only the errors the filters kept: with --module A, errors found only in module B give
  // 0. --warn-only changes the status, not what is shown.
  write.exitStatus = selection.totals[static_cast<std::size_t>(langcheck::Severity::kError)] > 0 &&
                             !options.warnOnly
                         ? 1
                         : 0;
  // NO_COLOR turns colour off by being set at all, even to an empty value. JSON and redirected
  // output get none either.
  write.colour = !options.json && StdoutIsTerminal() && std::getenv("NO_COLOR") == nullptr;
  write.findingsPerGroup = options.findingsPerGroup;
  write.filter = options.filter;
  // The page is written before anything goes to standard output, so when it fails the run ends
  // with 2 and no report is printed.
  if (options.html) {
    toolsupport::SetActivity("writing " + *options.html);
    if (const auto problem =
            toolsupport::WriteOutputFile(langcheck::PathFromUtf8(*options.html),
                                         langcheck::HtmlPage(report, selection, write))) {
      std::cerr << "langcheck: " << *options.html << " not written: " << *problem << '\n';
      return 2;
    }
  }
  toolsupport::SetActivity("writing the report");
  // --json takes precedence over --text. With --html alone standard output stays empty, and with
  // neither --json nor --html the text report is the default.
  if (options.json) {
    langcheck::WriteJson(std::cout, report, selection, write);
  } else if (options.text || !options.html) {
    langcheck::WriteText(std::cout, report, selection, write);
  }
  // A report cut short must not pass for one with nothing to say.
  if (!toolsupport::StandardOutputWritten("langcheck")) return 2;
  // Reached only when the requested output was written, so 0 and 1 speak about the findings and 2
  // is left for failures.
  return write.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  return toolsupport::RunGuarded("langcheck", [&] { return Run(argc, argv); });
}
