#include "import.h"

#include <map>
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

// The items a language file's bytes give the service: the reader's walk with its expansion.
std::optional<std::map<WString, WString>> ReadBack(const std::string& bytes) {
  lm::XmlReader xml;
  if (!xml.LoadBytes(bytes) || !xml.HasRoot() || !xml.FindElem("zeltdoc")) return std::nullopt;
  std::map<WString, WString> table;
  xml.IntoElem();
  while (xml.FindElem("module")) {
    xml.IntoElem();
    while (xml.FindElem("item")) {
      WString id = lm::ToWide(xml.GetAttrib("name"), lm::platform::kUtf8CodePage);
      WString text = lm::ToWide(xml.GetData(), lm::platform::kUtf8CodePage);
      lm::ExpandEscapes(id);
      lm::ExpandEscapes(text);
      table.insert_or_assign(std::move(id), std::move(text));
    }
    xml.OutOfElem();
  }
  return table;
}

}  // namespace

std::optional<std::string> CheckedFileText(const Items& items, std::vector<std::string>& problems) {
  auto text = LanguageFileText(items, problems);
  if (!text) return std::nullopt;
  std::map<WString, WString> wanted(items.begin(), items.end());
  if (ReadBack(*text) != wanted) {
    problems.push_back(kNotReadBack);
    return std::nullopt;
  }
  return text;
}

bool ReadCatalog(const fs::path& root, const langcheck::Tree& tree, const std::string& name,
                 std::string bytes, Catalog& catalog, PoHeader& header,
                 std::vector<std::string>& errors) {
  const bool xliff = name.ends_with(".xlf") || name.ends_with(".xliff");
  const bool ok =
      xliff ? ReadXliff(std::move(bytes), catalog, errors) : ReadPo(bytes, catalog, header, errors);
  const std::string moduleField = xliff ? "<file id>" : "X-Module";
  const std::string codeField = xliff ? "<file original> or <xliff trgLang>" : "X-Language-Code";
  if (ok && catalog.module.empty()) errors.push_back("names no module (" + moduleField + ")");
  if (ok && !catalog.module.empty() && catalog.code.empty()) {
    errors.push_back("names no language (" + codeField + "): a template?");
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
                           const std::string& name, std::string bytes, bool dryRun) {
  ImportResult result;
  result.subject = name;
  Catalog catalog;
  PoHeader header;
  if (!ReadCatalog(root, tree, name, std::move(bytes), catalog, header, result.problems)) {
    return result;
  }
  const langcheck::Module* module = tree.Find(catalog.module);
  const langcheck::LanguageFile* existing =
      module != nullptr ? module->Find(catalog.code) : nullptr;
  if (existing != nullptr && !existing->usable) {
    result.problems.push_back(existing->relative + " " + existing->problem + "; not replaced");
    return result;
  }
  const Items items = ImportedItems(existing, catalog);
  result.target = "Plugins/" + catalog.module + "/" + catalog.module + catalog.code + ".lang";
  std::string outside;
  const auto path = LanguageFileInTree(root, catalog.module, catalog.code, outside);
  if (!path) {
    result.problems.push_back(result.target + " refused: " + outside + "; nothing written");
    return result;
  }
  result.path = *path;
  if (items.empty() && existing == nullptr) {
    result.outcome = ImportResult::Outcome::kNothingTranslated;
    return result;
  }
  const auto text = CheckedFileText(items, result.problems);
  if (!text) {
    result.problems.push_back(result.target + " not written");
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
  result.texts = items.size();
  return result;
}

}  // namespace langconv
