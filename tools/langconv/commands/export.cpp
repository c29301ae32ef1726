// langconv export: every module's template and catalogues, as PO and XLIFF files.
#include <algorithm>
#include <iostream>
#include <set>

#include "po.h"
#include "session.h"
#include "tools/common/tool_support.h"
#include "xliff.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

// Every language of the tree.
std::set<std::string> TreeCodes(const langcheck::Tree& tree) {
  std::set<std::string> codes;
  for (const langcheck::Module& module : tree.modules) {
    for (const langcheck::LanguageFile& file : module.files) {
      if (file.exactName && !file.code.empty()) codes.insert(file.code);
    }
  }
  return codes;
}

// Writes the module's files for one language into `folder` and reports how much is translated.
void ExportLanguage(Session& session, const langcheck::Module& module, const std::string& code,
                    const SourceNotes& notes, const fs::path& folder) {
  const Options& options = session.options();
  const Catalog catalog = BuildCatalog(module, code, session.customisations(), &notes);
  std::size_t translated = 0;
  std::size_t active = 0;
  for (const Entry& entry : catalog.entries) {
    if (entry.obsolete) continue;
    ++active;
    translated += entry.translated ? 1 : 0;
  }
  bool written = true;
  if (options.po) {
    written = session.Write(folder / FromUtf8(module.name + code + ".po"), WritePo(catalog));
  }
  if (options.xliff) {
    std::string xliff;
    std::string problem;
    if (WriteXliff(catalog, xliff, problem)) {
      written = session.Write(folder / FromUtf8(module.name + code + ".xlf"), xliff) && written;
    } else {
      session.Fail(module.name + code, {problem});
      written = false;
    }
  }
  if (!written) return;
  std::cout << toolsupport::Printable(module.name) << ' ' << toolsupport::Printable(code) << ": "
            << translated << " of " << active << " translated\n";
}

}  // namespace

int ExportCommand(Session& session) {
  const Options& options = session.options();
  const std::set<std::string> codes = TreeCodes(session.tree());
  const fs::path out = FromUtf8(*options.out);
  for (const langcheck::Module& module : session.tree().modules) {
    if (!options.modules.empty() && std::find(options.modules.begin(), options.modules.end(),
                                              module.name) == options.modules.end()) {
      continue;
    }
    const langcheck::LanguageFile* english = module.Find(kEnglish);
    if (english == nullptr || !english->usable) {
      session.Fail(module.name, {"no usable English file: nothing to translate from"});
      continue;
    }
    toolsupport::SetActivity("exporting " + module.name);
    const fs::path folder = out / FromUtf8(module.name);
    const SourceNotes notes = ReadSourceNotes(*english);
    if (options.po) {
      const Catalog pot = BuildCatalog(module, "", session.customisations(), &notes);
      session.Write(folder / FromUtf8(module.name + ".pot"), WritePo(pot));
    }
    for (const std::string& code : codes) ExportLanguage(session, module, code, notes, folder);
  }
  return session.status();
}

}  // namespace langconv
