// langconv export: every module's template and catalogues, as PO and XLIFF files. One module at
// a time, and of it the English file and one language at a time, are read.
#include <algorithm>
#include <iostream>
#include <optional>
#include <set>

#include "lang_writer.h"
#include "po.h"
#include "session.h"
#include "tools/common/tool_support.h"
#include "tools/scan/message_counts.h"
#include "xliff.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

// Every language of the tree.
std::set<std::string> TreeCodes(const std::vector<scan::Module>& modules) {
  std::set<std::string> codes;
  for (const scan::Module& module : modules) {
    for (const scan::LanguageFile& file : module.files) {
      if (file.exactName && !file.code.empty()) codes.insert(file.code);
    }
  }
  return codes;
}

// What the export of one module works from: its English file, read, and what it gives.
struct Source {
  const scan::Module& listed;  // the module's files, unread
  scan::LanguageFile english;
  scan::CustomisationSet customisations;
  SourceNotes notes;
};

// Writes the module's files for one language into `folder` and reports how much is translated.
void ExportLanguage(Session& session, const Source& source, const std::string& code,
                    const fs::path& folder) {
  const Options& options = session.options();
  const std::string& name = source.listed.name;
  std::optional<scan::LanguageFile> read;
  const scan::LanguageFile* translation = &source.english;
  if (code != kEnglish) {
    const scan::LanguageFile* listed = source.listed.Find(code);
    if (listed != nullptr) read = session.ReadFile(*listed);
    translation = read ? &*read : nullptr;
  }
  const Catalog catalog =
      BuildCatalog(name, &source.english, translation, code, source.customisations, &source.notes);
  bool written = true;
  if (options.po) {
    written = session.Write(folder / scan::PathFromUtf8(name + code + ".po"),
                            WritePo(catalog, PoHeaderOf(catalog.header)));
  }
  if (options.xliff) {
    std::string xliff;
    std::string problem;
    // XLIFF 2.0 has a unit for every category, 1.2 gettext's forms (its plural group).
    const XliffVersion version = session.options().xliffVersion;
    const PluralSet forms = version == XliffVersion::k20 ? PluralSet::kAll : PluralSet::kIntegers;
    if (WriteXliff(ExpandedPlurals(catalog, forms), xliff, problem, version)) {
      written = session.Write(folder / scan::PathFromUtf8(name + code + ".xlf"), xliff) && written;
    } else {
      session.Fail(name + code, {problem});
      written = false;
    }
  }
  if (!written) return;
  const scan::MessageCounts counts =
      scan::CountMessages(source.english, translation, code, source.customisations);
  std::cout << toolsupport::Printable(name) << ' ' << toolsupport::Printable(code) << ": "
            << scan::Described(counts) << '\n';
}

// The module's English file read, with its customisations and notes; nothing, with a message,
// when it has no usable one.
std::optional<Source> ReadSource(Session& session, const scan::Module& listed) {
  const scan::LanguageFile* english = listed.Find(kEnglish);
  std::optional<Source> source;
  if (english != nullptr) source.emplace(Source{listed, session.ReadFile(*english), {}, {}});
  if (!source || !source->english.usable) {
    session.Fail(listed.name, {"no usable English file: nothing to translate from"});
    return std::nullopt;
  }
  // The file lent to a tree of its own and given back (a language file is moved, never copied).
  scan::Tree tree;
  tree.modules.push_back(scan::Module{listed.name, {}});
  tree.modules.back().files.push_back(std::move(source->english));
  source->customisations = session.Customisations(tree);
  source->english = std::move(tree.modules.back().files.back());
  source->notes = ReadSourceNotes(source->english);
  return source;
}

}  // namespace

int ExportCommand(Session& session) {
  const Options& options = session.options();
  const std::vector<scan::Module> modules = session.ListModules();
  const std::set<std::string> codes = TreeCodes(modules);
  for (const std::string& code : options.languages) {
    if (!codes.contains(code)) return Usage("--language: the tree has no language " + code);
  }
  const fs::path out = scan::PathFromUtf8(*options.out);
  for (const scan::Module& listed : modules) {
    if (!options.modules.empty() && std::find(options.modules.begin(), options.modules.end(),
                                              listed.name) == options.modules.end()) {
      continue;
    }
    const std::optional<Source> source = ReadSource(session, listed);
    if (!source) continue;
    toolsupport::SetActivity("exporting " + listed.name);
    const fs::path folder = out / scan::PathFromUtf8(listed.name);
    if (options.po) {
      const Catalog pot = BuildCatalog(listed.name, &source->english, nullptr, "",
                                       source->customisations, &source->notes);
      session.Write(folder / scan::PathFromUtf8(listed.name + ".pot"), WritePo(pot));
    }
    for (const std::string& code : codes) {
      // The English file is the source, not a translation: its catalogue only when asked.
      const auto& asked = options.languages;
      if (asked.empty() ? code == kEnglish
                        : std::find(asked.begin(), asked.end(), code) == asked.end()) {
        continue;
      }
      ExportLanguage(session, *source, code, folder);
    }
  }
  return session.status();
}

}  // namespace langconv
