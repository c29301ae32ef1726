#include "import.h"

#include "language_tag.h"
#include "placeholder_check.h"

#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "resources/language_file.h"
#include "support/xml_reader.h"
#include "tools/common/tool_files.h"
#include "tools/scan/scan.h"
#include "tree_paths.h"
#include "xliff.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

// What a language file's bytes give the service (the library's own walk of the document and
// conversion of its values), and the ids whose winning item is marked untranslated.
struct ReadTable {
  std::map<WString, WString> texts;
  IdSet marked;
  bool operator==(const ReadTable&) const = default;
};

std::optional<ReadTable> ReadBack(const std::string& bytes) {
  lm::XmlReader xml;
  if (!xml.LoadBytes(bytes) || !lm::EnterLanguageRoot(xml)) return std::nullopt;
  ReadTable table;
  lm::ForEachLanguageItem(xml, [&] {
    WString id = lm::ItemValue(xml.GetAttrib("name"));
    WString text = lm::ItemValue(xml.GetData());
    if (xml.GetAttrib(scan::kUntranslatedAttribute) == "yes") {
      table.marked.insert(id);
    } else {
      table.marked.erase(id);
    }
    table.texts.insert_or_assign(std::move(id), std::move(text));
  });
  return table;
}

bool ReadsBackAs(const std::string& text, const Items& items, const IdSet& marked) {
  return ReadBack(text) == ReadTable{{items.begin(), items.end()}, marked};
}

// The existing file (its scan and its `bytes`) edited to hold the items, when its layout is
// understood and the edit reads back as them; nothing otherwise (then the file is written anew),
// with messages only for texts that cannot be written at all.
std::optional<std::string> EditedText(const scan::LanguageFile& existing, const std::string& bytes,
                                      const ImportedItems& imported,
                                      std::vector<std::string>& problems) {
  const auto layout = ReadLayout(bytes);
  if (!layout || !Matches(*layout, existing)) return std::nullopt;
  auto text = EditedFileText(bytes, *layout, existing, imported.items, imported.marked, problems,
                             imported.records, imported.header);
  if (!text || !ReadsBackAs(*text, imported.items, imported.marked)) return std::nullopt;
  return text;
}

// The English ids (with a text) the file leaves out: with kOmit they answer an empty text.
std::size_t OmittedIds(const scan::LanguageFile* english, const ImportedItems& imported,
                       Untranslated mode) {
  if (english == nullptr || !english->usable || mode != Untranslated::kOmit) return 0;
  std::set<WString, std::less<>> ids;
  for (const auto& [id, text] : imported.items) ids.insert(id);
  std::size_t omitted = 0;
  for (const auto& [id, index] : english->table) {
    if (!ids.contains(id) && !english->items[index].text.empty()) ++omitted;
  }
  return omitted;
}

}  // namespace

std::optional<std::string> CheckedFileText(const Items& items, std::vector<std::string>& problems,
                                           const IdSet& marked, const Records& records,
                                           const HeaderFields& header) {
  auto text = LanguageFileText(items, problems, marked, records, header);
  if (!text) return std::nullopt;
  if (!ReadsBackAs(*text, items, marked)) {
    problems.push_back(kNotReadBack);
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> ImportedFileText(const scan::LanguageFile* existing,
                                            const std::string* existingBytes,
                                            const ImportedItems& imported,
                                            std::vector<std::string>& problems) {
  if (existing != nullptr && existing->usable && existingBytes != nullptr) {
    const std::size_t before = problems.size();
    if (auto text = EditedText(*existing, *existingBytes, imported, problems)) return text;
    if (problems.size() != before) return std::nullopt;
  }
  return CheckedFileText(imported.items, problems, imported.marked, imported.records,
                         imported.header);
}

bool ReadCatalog(const fs::path& root, const scan::Tree& tree, const std::string& name,
                 std::string bytes, Catalog& catalog, PoHeader& header,
                 std::vector<std::string>& errors, const std::string& language) {
  const bool xliff = name.ends_with(".xlf") || name.ends_with(".xliff");
  const bool ok =
      xliff ? ReadXliff(std::move(bytes), catalog, errors) : ReadPo(bytes, catalog, header, errors);
  const std::string moduleField = xliff ? "<file id>" : "X-Module";
  std::string codeField = xliff ? "<file original> or <xliff trgLang>" : "X-Language-Code";
  if (ok && catalog.module.empty()) errors.push_back("names no module (" + moduleField + ")");
  if (ok && !language.empty()) {
    if (!catalog.code.empty() && catalog.code != language) {
      errors.push_back("is for " + Shown(catalog.code) + " (" + codeField +
                       "), not for --language " + Shown(language) + "; nothing written");
    }
    catalog.code = language;
    codeField = "--language";
  }
  if (ok && !catalog.module.empty() && catalog.code.empty()) {
    std::string problem;
    if (auto code = CodeOfCatalogue(root, name, catalog.module, header.language, problem)) {
      catalog.code = *code;
      codeField = "the language of the file";
    } else {
      errors.push_back(problem + " (--language CODE gives it)");
    }
  }
  if (ok && !catalog.module.empty()) {
    if (const auto problem = ModuleNameProblem(catalog.module)) {
      errors.push_back(moduleField + " " + Shown(catalog.module) + " refused: " + *problem +
                       " (a module is the name of a folder under Plugins/); nothing written");
    }
  }
  if (ok && !catalog.code.empty()) {
    if (const auto problem = LanguageCodeProblem(catalog.code)) {
      errors.push_back(codeField + " " + Shown(catalog.code) + " refused: " + *problem +
                       " (a language code is '_' followed by letters, digits and '-', as in "
                       "_de-de); nothing written");
    }
  }
  if (ok && errors.empty()) {
    ResolvePlurals(catalog, xliff ? catalog.pluralForms : header.pluralForms, errors);
  }
  // A folder the system cannot look at (a name longer than it holds, say) is no module either.
  std::error_code error;
  if (ok && errors.empty() && tree.Find(catalog.module) == nullptr &&
      !fs::is_directory(root / "Plugins" / scan::PathFromUtf8(catalog.module), error)) {
    errors.push_back("the tree has no module " + catalog.module + " (" + moduleField +
                     "); nothing written");
  }
  return errors.empty();
}

namespace {

// The files of the catalogue's module that an import works on, each read once: the file for
// its language (null: none) with its bytes (null: not read), and the English one (null: none).
struct TargetFiles {
  const scan::LanguageFile* existing = nullptr;
  const std::string* existingBytes = nullptr;
  const scan::LanguageFile* english = nullptr;
};

// Imports the catalogue read into `catalog` (ReadCatalog) into its module's files.
ImportResult Import(const fs::path& root, const Catalog& catalog, const PoHeader& header,
                    const TargetFiles& files, bool dryRun, Untranslated untranslated,
                    bool allowPlaceholderChanges, ImportResult result) {
  const scan::LanguageFile* const existing = files.existing;
  if (existing != nullptr && !existing->usable) {
    result.problems.push_back(existing->relative + " " + existing->problem + "; not replaced");
    return result;
  }
  result.problems = RefusedKeywords(catalog);
  if (!allowPlaceholderChanges) {
    const std::vector<std::string> placeholders = RefusedPlaceholders(catalog, files.english);
    result.problems.insert(result.problems.end(), placeholders.begin(), placeholders.end());
  }
  if (!result.problems.empty()) return result;
  ImportedItems imported = ImportItems(existing, files.english, catalog, untranslated);
  imported.header = HeaderFieldsOf(header);
  const Items& items = imported.items;
  result.target = "Plugins/" + catalog.module + "/" + catalog.module + catalog.code + ".lang";
  result.module = catalog.module;
  result.code = catalog.code;
  std::string outside;
  const auto path = LanguageFileInTree(root, catalog.module, catalog.code, outside);
  if (!path) {
    result.problems.push_back(result.target + " refused: " + outside + "; nothing written");
    return result;
  }
  result.path = *path;
  // English stand-ins alone make no file: without one the module answers in English anyway.
  if (items.size() == imported.marked.size() && existing == nullptr) {
    result.outcome = ImportResult::Outcome::kNothingTranslated;
    return result;
  }
  const auto text = ImportedFileText(existing, files.existingBytes, imported, result.problems);
  if (!text) {
    result.problems.push_back(result.target + " not written");
    return result;
  }
  result.texts = items.size();
  result.untranslated = imported.marked.size();
  result.omitted = OmittedIds(files.english, imported, untranslated);
  // A file named exactly as the target is the target (its links followed as the read followed
  // them); one in other letter case may be another file.
  std::string current;
  const bool sameFile =
      existing != nullptr && existing->exactName && files.existingBytes != nullptr;
  const bool unchanged =
      sameFile
          ? *files.existingBytes == *text
          : lm::platform::ReadWholeFile(scan::WidePath(*path).c_str(), current) && current == *text;
  if (unchanged) {
    result.outcome = ImportResult::Outcome::kUnchanged;  // not written: it keeps its time too
    return result;
  }
  if (!dryRun) {
    if (const auto problem = toolsupport::WriteOutputFile(*path, *text)) {
      result.outcome = ImportResult::Outcome::kNotWritten;
      result.subject = scan::Utf8Path(*path);
      result.problems.push_back("not written: " + *problem);
      return result;
    }
  }
  result.outcome = ImportResult::Outcome::kWritten;
  return result;
}

}  // namespace

ImportResult ImportCatalog(const fs::path& root, const scan::Tree& tree, const std::string& name,
                           std::string bytes, bool dryRun, Untranslated untranslated,
                           const std::string& language, bool allowPlaceholderChanges) {
  ImportResult result;
  result.subject = name;
  Catalog catalog;
  PoHeader header;
  if (!ReadCatalog(root, tree, name, std::move(bytes), catalog, header, result.problems,
                   language)) {
    return result;
  }
  TargetFiles files;
  std::string existingBytes;
  if (const scan::Module* module = tree.Find(catalog.module)) {
    files.existing = module->Find(catalog.code);
    files.english = module->Find(kEnglish);
  }
  if (files.existing != nullptr && files.existing->usable &&
      lm::platform::ReadWholeFile(files.existing->path.c_str(), existingBytes)) {
    files.existingBytes = &existingBytes;
  }
  return Import(root, catalog, header, files, dryRun, untranslated, allowPlaceholderChanges,
                std::move(result));
}

ImportResult ImportCatalog(const fs::path& root, const lm::InstallPaths& paths,
                           const std::string& name, std::string bytes, bool dryRun,
                           Untranslated untranslated, const std::string& language,
                           bool allowPlaceholderChanges) {
  ImportResult result;
  result.subject = name;
  Catalog catalog;
  PoHeader header;
  // Read without a tree, a module is looked for as a folder: refused the same way as on a scan.
  if (!ReadCatalog(root, scan::Tree(), name, std::move(bytes), catalog, header, result.problems,
                   language)) {
    return result;
  }
  // Of the tree, only the module's files for the language and for English are read, once each.
  const scan::Module listed{catalog.module, scan::ListLanguageFiles(paths, catalog.module)};
  const scan::LanguageFile* const target = listed.Find(catalog.code);
  const scan::LanguageFile* const english = listed.Find(kEnglish);
  scan::Module module{catalog.module, {}};
  std::string existingBytes;
  if (target != nullptr) {
    module.files.push_back(scan::ReadLanguageFile(paths, catalog.module,
                                                  scan::FileName(paths, *target), &existingBytes));
  }
  if (english != nullptr && english != target) {
    module.files.push_back(
        scan::ReadLanguageFile(paths, catalog.module, scan::FileName(paths, *english)));
  }
  TargetFiles files;
  files.existing = module.Find(catalog.code);
  files.english = module.Find(kEnglish);
  if (files.existing != nullptr && files.existing->usable) files.existingBytes = &existingBytes;
  return Import(root, catalog, header, files, dryRun, untranslated, allowPlaceholderChanges,
                std::move(result));
}

}  // namespace langconv
