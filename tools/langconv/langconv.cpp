// langconv: a module's language files to and from the formats translators work in.
//
//   langconv export --root DIR --out DIR [--po] [--xliff] [--module NAME]... [--customize NAME]
//   langconv import --root DIR [--dry-run] FILE...
//   langconv merge  --root DIR FILE.po...
//   langconv pseudo --root DIR [--register]
//   langconv --help | -h | --version        (kHelp below explains every option)
//
// export   writes, for every module and language of the tree, OUT/<Module>/<Module><code>.po
//          (and <Module>.pot, the template) and OUT/<Module>/<Module><code>.xlf (XLIFF 2.0,
//          English to the language); both formats by default.
// import   writes the language files of PO or XLIFF files (the module and language come from
//          the file) into the tree: the existing file's ids in their order, then new ones;
//          an untranslated entry keeps the existing text. Every text is checked to read back
//          exactly before a file is written; a text that cannot be written, or that the file
//          does not give exactly (NUL, not UTF-8, XML that is not well-formed), is reported and
//          its file left alone.
//          A catalogue is outside input: its module must be a plain folder name under Plugins/
//          and its language a code ('_', then letters, digits and '-'), and the file they name,
//          links followed, must lie inside the tree; otherwise it is refused (tree_paths.h).
// merge    brings PO files up to date with their module's English file, like msgmerge: new
//          ids untranslated, changed English texts fuzzy, removed ids obsolete; comments,
//          references and flags kept.
// pseudo   writes the pseudo languages _qps-ploc (accented, a third longer, bracketed) and
//          _qps-plocm (mirrored, right to left) of every module from its English file;
//          --register also lists them in LangAreaForShort.xml and in the common list of
//          LocaleMgrConfig.xml (through the XML library, both edits or neither), then checks
//          that the service offers them.
//
// Every file is written through the tools' safe writer (tool_files.h); what was not written is
// never reported as written.
//
// Exit status: 0 done, 1 a file could not be read or written (standard output too), a catalogue
// was refused, or --register could not make the service offer a pseudo language (when
// SysConfig.dat's list is the one in use, which langconv does not change, it says so), 2 usage
// error or exhausted memory. Whatever a message quotes from a file is shown inert.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LocaleMgr/ILocaleMgrService.h"
#include "catalog.h"
#include "config_edit.h"
#include "import.h"
#include "lang_writer.h"
#include "platform/platform.h"
#include "po.h"
#include "pseudo.h"
#include "resources/language_file.h"
#include "service/locale_service.h"
#include "support/constants.h"
#include "support/profile.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"
#include "tools/scan/explain.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"
#include "tools/scan/variants.h"
#include "tree_paths.h"
#include "xliff.h"

namespace fs = std::filesystem;
using langcheck::Utf8;
using langcheck::Wide;
using langconv::CheckedFileText;
using lm::WString;

namespace {

constexpr char kUsage[] =
    "usage: langconv export --root DIR --out DIR [--po] [--xliff] [--module NAME]...\n"
    "                       [--customize NAME]\n"
    "       langconv import --root DIR [--dry-run] FILE...\n"
    "       langconv merge  --root DIR FILE.po...\n"
    "       langconv pseudo --root DIR [--register]\n"
    "       langconv --help | --version\n";

constexpr char kHelp[] =
    "\n"
    "Carries a module's language files to gettext PO and XLIFF 2.0 files and back, and makes\n"
    "pseudo languages, with the library's own reading and escape rules.\n"
    "\n"
    "commands:\n"
    "  export   write OUT/<Module>/<Module>.pot, and <Module><code>.po and <Module><code>.xlf\n"
    "           for every language of the tree\n"
    "  import   write the language files of PO or XLIFF files into the tree (the module and\n"
    "           the language come from the file; untranslated entries are left out)\n"
    "  merge    bring PO files up to date with their module's English file, as msgmerge does\n"
    "  pseudo   write the pseudo languages _qps-ploc and _qps-plocm of every module\n"
    "\n"
    "options:\n"
    "  --root DIR         the install tree (every command)\n"
    "  --out DIR          export: the folder the files go to\n"
    "  --po               export: PO files (and the template) only\n"
    "  --xliff            export: XLIFF files only (with --po too: both, the default)\n"
    "  --module NAME      export: this module only (given again: each one named)\n"
    "  --customize NAME   export: a customisation whose variants (IDS_X_NAME) are entries of\n"
    "                     their own, besides those the configuration names\n"
    "  --dry-run          import: read and check every catalogue, write nothing\n"
    "  --register         pseudo: also list both languages in LangAreaForShort.xml and\n"
    "                     LocaleMgrConfig.xml, then check that the service offers them\n"
    "  -h, --help         this text\n"
    "  --version          langconv's version\n"
    "\n"
    "exit status: 0 done, 1 a file could not be read or written, a catalogue was refused, or\n"
    "the service does not offer a registered pseudo language, 2 a usage error or exhausted\n"
    "memory.\n";

struct Options {
  std::string command;
  std::optional<std::string> root;
  std::optional<std::string> out;
  std::vector<std::string> modules;
  std::string customize;
  bool po = false;
  bool xliff = false;
  bool dryRun = false;
  bool registerLanguages = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

int Usage(const std::string& problem) {
  std::cerr << "langconv: " << toolsupport::Printable(problem) << '\n'
            << kUsage << "Try 'langconv --help' for more information.\n";
  return 2;
}

// True for --help, -h and --version, which end the command line.
bool HelpOrVersion(const std::string& arg, Options& options) {
  options.help = arg == "--help" || arg == "-h";
  options.version = arg == "--version";
  return options.help || options.version;
}

// Parses the command line; an error text when it is wrong.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& options) {
  if (args.empty()) return "no command given";
  if (HelpOrVersion(args[0], options)) return std::nullopt;
  options.command = args[0];
  static const std::set<std::string> kCommands = {"export", "import", "merge", "pseudo"};
  if (options.command.starts_with("-")) return "unknown option " + options.command;
  if (!kCommands.contains(options.command)) return "unknown command " + options.command;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue =
        arg == "--root" || arg == "--out" || arg == "--module" || arg == "--customize";
    if (takesValue && i + 1 >= args.size()) return arg + " needs a value";
    if (HelpOrVersion(arg, options)) return std::nullopt;
    if (arg == "--root") {
      options.root = args[++i];
    } else if (arg == "--out" && options.command == "export") {
      options.out = args[++i];
    } else if (arg == "--module" && options.command == "export") {
      options.modules.push_back(args[++i]);
    } else if (arg == "--customize" && options.command == "export") {
      options.customize = args[++i];
    } else if (arg == "--po" && options.command == "export") {
      options.po = true;
    } else if (arg == "--xliff" && options.command == "export") {
      options.xliff = true;
    } else if (arg == "--dry-run" && options.command == "import") {
      options.dryRun = true;
    } else if (arg == "--register" && options.command == "pseudo") {
      options.registerLanguages = true;
    } else if (arg.starts_with("--")) {
      return "unknown option " + arg + " for " + options.command;
    } else if (options.command == "import" || options.command == "merge") {
      options.files.push_back(arg);
    } else {
      return "unexpected argument " + arg;
    }
  }
  if (!options.root) return options.command + " needs --root";
  if (options.command == "export" && !options.out) return "export needs --out";
  if ((options.command == "import" || options.command == "merge") && options.files.empty()) {
    return options.command + " needs at least one file";
  }
  if (!options.po && !options.xliff) options.po = options.xliff = true;
  return std::nullopt;
}

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

class Tool {
 public:
  explicit Tool(const Options& options) : options_(options) {}

  int Run() {
    std::error_code error;
    root_ = fs::absolute(FromUtf8(*options_.root), error).lexically_normal();
    if (error || !fs::is_directory(root_, error)) return Usage("no directory " + *options_.root);
    WString directory = langcheck::WidePath(root_);
    if (directory.empty() || directory.back() != lm::platform::kPathSeparator) {
      directory += lm::platform::kPathSeparator;
    }
    paths_ = lm::InstallPaths(directory);
    Rescan();
    for (const std::string& module : options_.modules) {
      if (const auto problem = langconv::ModuleNameProblem(module)) {
        return Usage("--module " + langconv::Shown(module) + ": " + *problem);
      }
      if (tree_.Find(module) == nullptr) return Usage("the tree has no module " + module);
    }
    if (options_.command == "export") return Export();
    if (options_.command == "import") return Import();
    if (options_.command == "merge") return Merge();
    return Pseudo();
  }

 private:
  void Rescan() {
    const std::unique_ptr<ILocaleMgrService> service = lm::CreateLocaleService(paths_, noHost_);
    tree_ = langcheck::ScanTree(paths_, root_);
    std::vector<langcheck::Finding> findings;
    const langcheck::Explanation explanation =
        langcheck::Explain(paths_, *service, tree_, "", options_.customize, findings);
    customisations_ = langcheck::CustomisationNames(tree_, explanation, options_.customize);
  }

  // The language file of a module of the tree (a folder name the scan found) for a language.
  fs::path LanguageFilePath(const std::string& module, const std::string& code) const {
    return root_ / "Plugins" / FromUtf8(module) / FromUtf8(module + code + ".lang");
  }

  int Fail(const std::string& what, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
      std::cerr << toolsupport::Printable(what) << ": " << toolsupport::Printable(problem) << '\n';
    }
    status_ = 1;
    return status_;
  }

  int Export() {
    std::set<std::string> codes;  // every language of the tree
    for (const langcheck::Module& module : tree_.modules) {
      for (const langcheck::LanguageFile& file : module.files) {
        if (file.exactName && !file.code.empty()) codes.insert(file.code);
      }
    }
    const fs::path out = FromUtf8(*options_.out);
    for (const langcheck::Module& module : tree_.modules) {
      if (!options_.modules.empty() && std::find(options_.modules.begin(), options_.modules.end(),
                                                 module.name) == options_.modules.end()) {
        continue;
      }
      const langcheck::LanguageFile* english = module.Find(langconv::kEnglish);
      if (english == nullptr || !english->usable) {
        Fail(module.name, {"no usable English file: nothing to translate from"});
        continue;
      }
      toolsupport::SetActivity("exporting " + module.name);
      const fs::path folder = out / FromUtf8(module.name);
      if (options_.po) {
        const langconv::Catalog pot = langconv::BuildCatalog(module, "", customisations_);
        Write(folder / FromUtf8(module.name + ".pot"), langconv::WritePo(pot));
      }
      for (const std::string& code : codes) {
        const langconv::Catalog catalog = langconv::BuildCatalog(module, code, customisations_);
        std::size_t translated = 0;
        std::size_t active = 0;
        for (const langconv::Entry& entry : catalog.entries) {
          if (entry.obsolete) continue;
          ++active;
          translated += entry.translated ? 1 : 0;
        }
        bool written = true;
        if (options_.po) {
          written =
              Write(folder / FromUtf8(module.name + code + ".po"), langconv::WritePo(catalog));
        }
        if (options_.xliff) {
          std::string xliff;
          std::string problem;
          if (langconv::WriteXliff(catalog, xliff, problem)) {
            written = Write(folder / FromUtf8(module.name + code + ".xlf"), xliff) && written;
          } else {
            Fail(module.name + code, {problem});
            written = false;
          }
        }
        if (!written) continue;
        std::cout << toolsupport::Printable(module.name) << ' ' << toolsupport::Printable(code)
                  << ": " << translated << " of " << active << " translated\n";
      }
    }
    return status_;
  }

  // Writes a file through the tools' safe writer; false, with a message, when it was not
  // written.
  bool Write(const fs::path& path, const std::string& bytes) {
    if (const auto problem = toolsupport::WriteOutputFile(path, bytes)) {
      Fail(langcheck::Utf8Path(path), {"not written: " + *problem});
      return false;
    }
    return true;
  }

  // Reads a catalogue and checks the module and language it names before anything takes them
  // for a path (import.h).
  bool ReadCatalog(const std::string& name, langconv::Catalog& catalog,
                   langconv::PoHeader& header) {
    std::string bytes;
    if (const auto problem = toolsupport::ReadInputFile(FromUtf8(name), bytes)) {
      Fail(name, {*problem});
      return false;
    }
    std::vector<std::string> errors;
    if (!langconv::ReadCatalog(root_, tree_, name, std::move(bytes), catalog, header, errors)) {
      Fail(name, errors);
      return false;
    }
    return true;
  }

  int Import() {
    using Outcome = langconv::ImportResult::Outcome;
    for (const std::string& name : options_.files) {
      toolsupport::SetActivity("reading " + name);
      std::string bytes;
      if (const auto problem = toolsupport::ReadInputFile(FromUtf8(name), bytes)) {
        Fail(name, {*problem});
        continue;
      }
      const langconv::ImportResult result =
          langconv::ImportCatalog(root_, tree_, name, std::move(bytes), options_.dryRun);
      switch (result.outcome) {
        case Outcome::kRefused:
        case Outcome::kNotWritten:
          Fail(result.subject, result.problems);
          break;
        case Outcome::kNothingTranslated:
          std::cout << toolsupport::Printable(name) << ": nothing translated; "
                    << toolsupport::Printable(result.target) << " not written\n";
          break;
        case Outcome::kWritten:
          std::cout << toolsupport::Printable(name) << ": " << result.texts << " texts "
                    << (options_.dryRun ? "for " : "to ") << toolsupport::Printable(result.target)
                    << '\n';
          break;
      }
    }
    return status_;
  }

  int Merge() {
    for (const std::string& name : options_.files) {
      toolsupport::SetActivity("reading " + name);
      langconv::Catalog old;
      langconv::PoHeader header;
      if (!ReadCatalog(name, old, header)) continue;
      const langcheck::Module* module = tree_.Find(old.module);
      const langcheck::LanguageFile* english =
          module != nullptr ? module->Find(langconv::kEnglish) : nullptr;
      if (english == nullptr || !english->usable) {
        Fail(name, {"the module has no usable English file to merge from"});
        continue;
      }
      const langconv::MergeResult result =
          langconv::Merge(old, langconv::BuildCatalog(*module, "", customisations_));
      if (!Write(FromUtf8(name), langconv::WritePo(result.merged, header))) continue;
      std::cout << toolsupport::Printable(name) << ": " << result.added << " new, " << result.fuzzy
                << " fuzzy, " << result.obsolete << " newly obsolete\n";
    }
    return status_;
  }

  int Pseudo() {
    for (const langconv::PseudoLanguage* language :
         {&langconv::AccentedPseudo(), &langconv::MirroredPseudo()}) {
      for (const langcheck::Module& module : tree_.modules) {
        const langcheck::LanguageFile* english = module.Find(langconv::kEnglish);
        if (english == nullptr || !english->usable) continue;
        langconv::Items items;
        bool hasStyle = false;
        for (const auto& [id, text] : langconv::DistinctItems(*english)) {
          WString pseudo = langconv::PseudoText(text, language->mirrored);
          if (module.name == "XFramePlugin" && id == lm::kLanguageNameId) {
            pseudo = Wide(language->displayName);
          } else if (module.name == "XFramePlugin" && id == Wide("IDS_LAYOUT_STYLE")) {
            pseudo = Wide(language->mirrored ? "RTL" : "LTR");
            hasStyle = true;
          }
          items.emplace_back(id, pseudo);
        }
        if (module.name == "XFramePlugin" && !hasStyle && language->mirrored) {
          items.emplace_back(Wide("IDS_LAYOUT_STYLE"), Wide("RTL"));
        }
        std::vector<std::string> problems;
        const auto text = CheckedFileText(items, problems);
        if (!text) {
          Fail(english->relative, problems);
          continue;
        }
        if (!Write(LanguageFilePath(module.name, language->code), *text)) continue;
        std::cout << "Plugins/" << toolsupport::Printable(module.name) << '/'
                  << toolsupport::Printable(module.name) << language->code
                  << ".lang: " << items.size() << " texts\n";
      }
    }
    if (options_.registerLanguages) Register();
    return status_;
  }

  // A configuration file `pseudo --register` changes: its bytes before and after.
  struct ConfigFile {
    std::string relative;
    std::optional<std::string> before;  // nothing: there is no such file
    std::string after;
  };

  // Adds both pseudo languages to LangAreaForShort.xml and to the common list of
  // LocaleMgrConfig.xml, through the XML library. Both edits are made and checked in memory
  // first; when either cannot be made, neither file is written, and a failed second write puts
  // the first file back.
  void Register() {
    ConfigFile shortForms{langcheck::ShortFormFileInTree(), std::nullopt, ""};
    ConfigFile config{langcheck::ConfigFileInTree(), std::nullopt, ""};
    std::vector<std::string> refusals;
    for (ConfigFile* file : {&shortForms, &config}) {
      const fs::path path = root_ / FromUtf8(file->relative);
      std::error_code error;
      if (!fs::exists(path, error)) continue;  // no such file: the service does without it
      std::string bytes;
      if (const auto problem = toolsupport::ReadInputFile(path, bytes)) {
        refusals.push_back(file->relative + ": " + *problem);
        continue;
      }
      file->before = bytes;
      file->after = std::move(bytes);
    }
    bool commonList = config.before.has_value();
    for (const langconv::PseudoLanguage* language :
         {&langconv::AccentedPseudo(), &langconv::MirroredPseudo()}) {
      const auto apply = [&](ConfigFile& file, const langconv::XmlEdit& edit) {
        if (edit.outcome == langconv::XmlEdit::Outcome::kChanged) file.after = edit.bytes;
        if (edit.outcome == langconv::XmlEdit::Outcome::kRefused) {
          refusals.push_back(file.relative + " " + edit.message);
        }
        if (edit.outcome == langconv::XmlEdit::Outcome::kNotEdited) commonList = false;
      };
      if (shortForms.before) {
        apply(shortForms,
              langconv::AddShortForm(shortForms.after, language->name, language->code.substr(1)));
      }
      if (config.before) apply(config, langconv::AddToCommonList(config.after, language->name));
    }
    if (!refusals.empty()) {
      refusals.push_back("nothing registered: no configuration file was changed");
      Fail("langconv pseudo --register", refusals);
      return;
    }
    std::vector<const ConfigFile*> written;
    for (const ConfigFile* file : {&shortForms, &config}) {
      if (!file->before || file->after == *file->before) continue;
      if (!Write(root_ / FromUtf8(file->relative), file->after)) {
        for (const ConfigFile* done : written) {
          if (!Write(root_ / FromUtf8(done->relative), *done->before)) {
            Fail(done->relative,
                 {"could not be put back as it was: it holds the pseudo languages"});
          }
        }
        Fail("langconv pseudo --register", {"nothing registered"});
        return;
      }
      written.push_back(file);
    }
    // What the service now offers.
    const std::unique_ptr<ILocaleMgrService> service = lm::CreateLocaleService(paths_, noHost_);
    std::set<std::string> offered;
    if (ILanguageName* list = service->GetLanguageList()) {
      for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
        offered.insert(Utf8(list->GetName()));
      }
      list->Release();
    }
    for (const langconv::PseudoLanguage* language :
         {&langconv::AccentedPseudo(), &langconv::MirroredPseudo()}) {
      if (offered.contains(language->displayName)) {
        std::cout << "offered: " << language->displayName << " (" << language->code << ")\n";
      } else if (!commonList && !lm::ReadProfileString(lm::kLanguageSection, LM_TEXT("name1"),
                                                       lm::kSysConfigFile, paths_)
                                     .empty()) {
        Fail(language->displayName,
             {"is not offered: the language configuration names no language, so SysConfig.dat's "
              "list is the one in use, and langconv does not change it; add " +
              language->name + " there ([language] nameN=" + language->name + ")"});
      } else {
        Fail(language->displayName,
             {"is not offered: the language configuration leaves it out (langcheck --explain "
              "tells why)"});
      }
    }
  }

  const Options& options_;
  fs::path root_;
  lm::InstallPaths paths_;                  // the tree of --root
  IHostFramework* const noHost_ = nullptr;  // the services are created without a host
  langcheck::Tree tree_;
  std::set<std::string> customisations_;
  int status_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return toolsupport::RunGuarded("langconv", [&] {
    Options options;
    if (const auto problem = Parse(toolsupport::Utf8Arguments(argc, argv), options))
      return Usage(*problem);
    if (options.help || options.version) {
      if (options.help) std::cout << kUsage << kHelp;
      if (options.version) std::cout << "langconv " << LOCALEMGR_VERSION << '\n';
      return toolsupport::StandardOutputWritten("langconv") ? 0 : 2;
    }
    const int status = Tool(options).Run();
    if (!toolsupport::StandardOutputWritten("langconv")) return std::max(status, 1);
    return status;
  });
}
