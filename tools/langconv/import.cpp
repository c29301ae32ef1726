#include "import.h"

#include "language_tag.h"
#include "placeholder_check.h"

#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "platform/platform.h"
#include "resources/language_file.h"
#include "support/text.h"
#include "support/xml_reader.h"
#include "tools/common/tool_files.h"
#include "tools/scan/scan.h"
#include "tree_paths.h"
#include "xliff.h"

namespace fs = std::filesystem;

namespace langconv {

namespace {

fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// What a language file's bytes give the service (the reader's walk with its expansion), and the
// ids whose winning item is marked untranslated.
struct ReadTable {
  std::map<WString, WString> texts;
  IdSet marked;
  bool operator==(const ReadTable&) const = default;
};

std::optional<ReadTable> ReadBack(const std::string& bytes) {
  lm::XmlReader xml;
  if (!xml.LoadBytes(bytes) || !xml.HasRoot() || !xml.FindElem("zeltdoc")) return std::nullopt;
  ReadTable table;
  xml.IntoElem();
  while (xml.FindElem("module")) {
    xml.IntoElem();
    while (xml.FindElem("item")) {
      WString id = lm::ToWide(xml.GetAttrib("name"), lm::platform::kUtf8CodePage);
      WString text = lm::ToWide(xml.GetData(), lm::platform::kUtf8CodePage);
      lm::ExpandEscapes(id);
      lm::ExpandEscapes(text);
      if (xml.GetAttrib(langcheck::kUntranslatedAttribute) == "yes") {
        table.marked.insert(id);
      } else {
        table.marked.erase(id);
      }
      table.texts.insert_or_assign(std::move(id), std::move(text));
    }
    xml.OutOfElem();
  }
  return table;
}

bool ReadsBackAs(const std::string& text, const Items& items, const IdSet& marked) {
  return ReadBack(text) == ReadTable{{items.begin(), items.end()}, marked};
}

// The existing file edited to hold the items, when its layout is understood and the edit reads
// back as them; nothing otherwise (then the file is written anew), with messages only for texts
// that cannot be written at all.
std::optional<std::string> EditedText(const langcheck::LanguageFile& existing,
                                      const ImportedItems& imported,
                                      std::vector<std::string>& problems) {
  std::string bytes;
  if (!lm::platform::ReadWholeFile(existing.path.c_str(), bytes)) return std::nullopt;
  const auto layout = ReadLayout(bytes);
  if (!layout || !Matches(*layout, existing)) return std::nullopt;
  auto text = EditedFileText(bytes, *layout, existing, imported.items, imported.marked, problems,
                             imported.records, imported.header);
  if (!text || !ReadsBackAs(*text, imported.items, imported.marked)) return std::nullopt;
  return text;
}

// The English ids (with a text) the file leaves out: with kOmit they answer an empty text.
std::size_t OmittedIds(const langcheck::LanguageFile* english, const ImportedItems& imported,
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

std::optional<std::string> ImportedFileText(const langcheck::LanguageFile* existing,
                                            const ImportedItems& imported,
                                            std::vector<std::string>& problems) {
  if (existing != nullptr && existing->usable) {
    const std::size_t before = problems.size();
    if (auto text = EditedText(*existing, imported, problems)) return text;
    if (problems.size() != before) return std::nullopt;
  }
  return CheckedFileText(imported.items, problems, imported.marked, imported.records,
                         imported.header);
}

bool ReadCatalog(const fs::path& root, const langcheck::Tree& tree, const std::string& name,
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
      !fs::is_directory(root / "Plugins" / FromUtf8(catalog.module), error)) {
    errors.push_back("the tree has no module " + catalog.module + " (" + moduleField +
                     "); nothing written");
  }
  return errors.empty();
}

ImportResult ImportCatalog(const fs::path& root, const langcheck::Tree& tree,
                           const std::string& name, std::string bytes, bool dryRun,
                           Untranslated untranslated, const std::string& language,
                           bool allowPlaceholderChanges) {
  ImportResult result;
  result.subject = name;
  Catalog catalog;
  PoHeader header;
  if (!ReadCatalog(root, tree, name, std::move(bytes), catalog, header, result.problems,
                   language)) {
    return result;
  }
  const langcheck::Module* module = tree.Find(catalog.module);
  const langcheck::LanguageFile* existing =
      module != nullptr ? module->Find(catalog.code) : nullptr;
  if (existing != nullptr && !existing->usable) {
    result.problems.push_back(existing->relative + " " + existing->problem + "; not replaced");
    return result;
  }
  const langcheck::LanguageFile* english = module != nullptr ? module->Find(kEnglish) : nullptr;
  result.problems = RefusedKeywords(catalog);
  if (!allowPlaceholderChanges) {
    const std::vector<std::string> placeholders = RefusedPlaceholders(catalog, english);
    result.problems.insert(result.problems.end(), placeholders.begin(), placeholders.end());
  }
  if (!result.problems.empty()) return result;
  ImportedItems imported = ImportItems(existing, english, catalog, untranslated);
  imported.header = HeaderFieldsOf(header);
  const Items& items = imported.items;
  result.target = "Plugins/" + catalog.module + "/" + catalog.module + catalog.code + ".lang";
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
  const auto text = ImportedFileText(existing, imported, result.problems);
  if (!text) {
    result.problems.push_back(result.target + " not written");
    return result;
  }
  result.texts = items.size();
  result.untranslated = imported.marked.size();
  result.omitted = OmittedIds(english, imported, untranslated);
  std::string current;
  if (lm::platform::ReadWholeFile(langcheck::WidePath(*path).c_str(), current) &&
      current == *text) {
    result.outcome = ImportResult::Outcome::kUnchanged;  // not written: it keeps its time too
    return result;
  }
  if (!dryRun) {
    if (const auto problem = toolsupport::WriteOutputFile(*path, *text)) {
      result.outcome = ImportResult::Outcome::kNotWritten;
      result.subject = langcheck::Utf8Path(*path);
      result.problems.push_back("not written: " + *problem);
      return result;
    }
  }
  result.outcome = ImportResult::Outcome::kWritten;
  return result;
}

ImportResult ImportCatalog(const fs::path& root, const lm::InstallPaths& paths,
                           const std::string& name, std::string bytes, bool dryRun,
                           Untranslated untranslated, const std::string& language,
                           bool allowPlaceholderChanges) {
  // A catalogue that is refused is refused the same way on an empty tree: a module the tree
  // lacks is looked for as a folder.
  const langcheck::Tree none;
  Catalog catalog;
  PoHeader header;
  std::vector<std::string> errors;
  langcheck::Tree tree;
  if (ReadCatalog(root, none, name, bytes, catalog, header, errors, language)) {
    tree = langcheck::ScanTree(paths, root, {{catalog.module}, {catalog.code, kEnglish}});
  }
  catalog = Catalog();  // read again below, on the tree
  return ImportCatalog(root, tree, name, std::move(bytes), dryRun, untranslated, language,
                       allowPlaceholderChanges);
}

}  // namespace langconv
