#include "tools/scan/scan.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>

#include "config/language_catalog.h"
#include "platform/platform.h"
#include "platform/search_rules.h"
#include "resources/language_file.h"
#include "support/constants.h"
#include "support/text.h"
#include "support/xml_reader.h"
#include "tools/common/tool_support.h"
#include "tools/scan/text_util.h"
#include "tools/scan/xml_check.h"

namespace scan {

namespace fs = std::filesystem;

namespace {

// The reader gives the offset of an element's name; people look for its '<'.
std::ptrdiff_t TagStart(std::ptrdiff_t nameOffset) {
  // A name at offset 5 has its '<' at 4. Zero and negative offsets pass unchanged, so that
  // LineIndex::At still takes a negative one as no position.
  return nameOffset > 0 ? nameOffset - 1 : nameOffset;
}

bool NameIs(const pugi::xml_node& node, const char* name) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Every item element under the root that is not a child of a module child of the root.
void CollectOutsideItems(const lm::XmlReader& xml, const LineIndex& lines,
                         std::vector<Position>& out) {
  const pugi::xml_node root = xml.RootNode();
  for (pugi::xml_node node = root.first_child(); node;) {
    if (NameIs(node, "item")) {
      const pugi::xml_node parent = node.parent();
      // An item directly under the root, in a group inside a module, or in a module nested in
      // another module counts as outside: the parent must be a module and the grandparent the root
      // itself.
      if (!(NameIs(parent, "module") && parent.parent() == root)) {
        out.push_back(lines.At(TagStart(xml.OffsetOf(node))));
      }
    }
    // Depth first, in document order.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != root && !node.next_sibling()) node = node.parent();
    // The climb stops at the root without trying its siblings, so that nothing after the root
    // element is visited.
    if (!node || node == root) break;
    node = node.next_sibling();
  }
}

// Why the service cannot use a file, in the reader's own terms.
void ExplainUnusable(LanguageFile& file, const lm::platform::Error& readError,
                     const std::string& bytes, const lm::XmlReader& xml, bool loaded,
                     const LineIndex& lines) {
  using Kind = lm::XmlLoadError::Kind;
  // The first test that holds decides. Blank and UTF-16 bytes are tested before the parser's
  // errors, so that the report names the plain cause whatever parse error the reader recorded.
  const lm::XmlLoadError& error = xml.LastLoadError();
  if (!readError.ok() || error.kind == Kind::kUnreadable) {
    file.problemKind = "unreadable";
    // The raw read can succeed where the reader's own failed; there is then no platform error to
    // describe.
    file.problem = readError.ok() ? std::string("cannot be opened or read")
                                  : "cannot be read: " + lm::platform::Describe(readError);
  } else if (IsBlank(bytes)) {
    file.problemKind = "empty";
    file.problem = "is empty";
  } else if (StartsAsUtf16(bytes)) {
    file.problemKind = "not-well-formed";
    file.problem = "is UTF-16; language files are read as UTF-8";
    file.problemAt = Position{1, 1};
  } else if (error.kind == Kind::kNoMarkup) {
    file.problemKind = "not-well-formed";
    file.problem = "holds no element";
  } else if (error.kind == Kind::kMalformed) {
    file.problemKind = "not-well-formed";
    file.problem = std::string("is not well-formed: ") + error.description;
    file.problemAt = lines.At(static_cast<std::ptrdiff_t>(error.offset));
  } else if (loaded && xml.HasRoot()) {
    file.problemKind = "wrong-root";
    file.problem =
        std::string("has the root element <") + xml.RootNode().name() + ">; only <zeltdoc> is read";
    file.problemAt = lines.At(TagStart(xml.OffsetOf(xml.RootNode())));
  } else {
    file.problemKind = "unusable";
    file.problem = "cannot be used";
  }
}

// What the service's LoadLanguageFile says of a file with these bytes: its own reading of the
// document, for one id only, so that nothing else is stored.
bool Usable(const std::string& bytes) {
  try {
    lm::StringTable table;
    return lm::ReadLanguageDocumentFor(bytes, {WString(LM_TEXT("IDS_LANGUAGE_NAME"))}, table);
  } catch (const std::bad_alloc&) {
    throw;  // not an unusable file
  } catch (...) {
    return false;
  }
}

}  // namespace

WString WidePath(const fs::path& path) {
#if defined(_WIN32)
  // Native paths are UTF-16 here, so copying unit by unit keeps even a name that is not valid
  // Unicode.
  const std::wstring text = path.wstring();
  return WString(text.begin(), text.end());
#else
  const std::u8string text = path.u8string();
  return Wide(std::string(text.begin(), text.end()));
#endif
}

// The generic form separates with '/' on every platform, which ScanTree relies on when it tests
// the root's last character.
std::string Utf8Path(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

fs::path PathFromUtf8(std::string_view utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

namespace {

// The file's names and code, unread.
LanguageFile NamedFile(const lm::InstallPaths& paths, const std::string& module,
                       const WString& fileName) {
  const WString moduleName = Wide(module);
  LanguageFile file;
  file.module = module;
  file.fileName = Utf8(fileName);
  file.relative = "Plugins/" + module + "/" + file.fileName;
  // Plain concatenation: the directory must bring its own trailing separator. FileName later cuts
  // off exactly this prefix.
  file.path = paths.PluginDirectory(moduleName.c_str()) + fileName;

  file.code = Utf8(lm::LanguageCodeOf(moduleName, fileName));
  // Compared with case, unlike the listing: for a module "Menu", a file whose name begins with
  // "menu" is listed but is not exact.
  file.exactName = WStringView(fileName).starts_with(moduleName) &&
                   WStringView(fileName).ends_with(lm::kLanguageFileExtension);
  return file;
}

}  // namespace

// Cuts by the directory's length without comparing it, so `paths` must be the one the file was
// listed with. The name comes from `path` because `fileName` has been through UTF-8.
WString FileName(const lm::InstallPaths& paths, const LanguageFile& file) {
  return file.path.substr(paths.PluginDirectory(Wide(file.module).c_str()).size());
}

LanguageFile ReadLanguageFile(const lm::InstallPaths& paths, const std::string& module,
                              const WString& fileName, std::string* document) {
  LanguageFile file = NamedFile(paths, module, fileName);
  // The file is read once; the service's judgement and the walk below both read these bytes.
  toolsupport::SetActivity("reading " + file.relative);
  std::string read;
  std::string& bytes = document != nullptr ? *document : read;
  bytes.clear();
  lm::platform::Error readError;
  const bool readable = lm::platform::ReadWholeFile(file.path.c_str(), bytes, readError);
  const LineIndex lines(bytes);
  file.declaredEncoding = DeclaredEncoding(bytes);
  file.usable = readable && Usable(bytes);

  lm::XmlReader xml;
  // An unreadable file is left to the reader, for its own account of why.
  const bool loaded = readable ? xml.LoadBytes(bytes) : xml.Load(file.path);
  if (!file.usable) {
    ExplainUnusable(file, readError, bytes, xml, loaded, lines);
    return file;
  }
  // What XML itself says of the bytes the service takes (bytes that are not UTF-8 are reported
  // item by item, a declared encoding on its own).
  if (IsValidUtf8(bytes)) {
    if (const auto problem = CheckWellFormed(bytes, "item", XmlRules::kLanguageFile)) {
      file.malformed = problem->reason +
                       (problem->record.empty() ? "" : " (in the item " + problem->record + ")");
      file.malformedAt = lines.At(static_cast<std::ptrdiff_t>(problem->offset));
    }
  }
  // The service's own walk, with positions. The ids and texts go into the file's buffer; the
  // items view them once it is complete.
  if (!loaded || !lm::EnterLanguageRoot(xml)) return file;
  struct Span {
    std::size_t at, size;
  };
  std::vector<std::pair<Span, Span>> spans;
  auto append = [&file](const WString& text) {
    const Span span{file.texts.size(), text.size()};
    file.texts.insert(file.texts.end(), text.begin(), text.end());
    return span;
  };
  struct RecordSpans {
    Span source{}, suggestion{}, comment{};
    bool hasSource = false, hasSuggestion = false;
  };
  std::vector<RecordSpans> records;  // filled once an item has a record
  // An empty record says nothing: it is not written.
  const auto attribute = [&](const char* name, Span& span) {
    const std::string value = xml.GetAttrib(name);
    if (!value.empty()) span = append(Wide(value));
    return !value.empty();
  };
  for (const char* name : kHeaderAttributes) {
    if (const pugi::xml_attribute found = xml.RootNode().attribute(name)) {
      file.header.emplace(name, found.value());
    }
  }
  lm::ForEachLanguageItem(xml, [&] {
    RecordSpans record;
    record.hasSource = attribute(kSourceAttribute, record.source);
    record.hasSuggestion = attribute(kSuggestionAttribute, record.suggestion);
    const bool commented = attribute(kCommentAttribute, record.comment);
    if (record.hasSource || record.hasSuggestion || commented) {
      records.resize(file.items.size());
      records.push_back(record);
    }
    const std::string rawId = xml.GetAttrib("name");
    const std::string rawText = xml.GetData();
    Item item;
    item.validUtf8 = IsValidUtf8(rawId) && IsValidUtf8(rawText);
    item.untranslated = xml.GetAttrib(kUntranslatedAttribute) == "yes";
    std::vector<std::string> escapes = LiteralEscapes(rawText);
    if (!escapes.empty()) file.literalEscapes.emplace(file.items.size(), std::move(escapes));
    spans.emplace_back(append(lm::ItemValue(rawId)), append(lm::ItemValue(rawText)));
    const Position at = lines.At(TagStart(xml.CurrentOffset()));
    item.line = at.line;
    item.column = at.column;
    file.items.push_back(item);
  });
  file.texts.shrink_to_fit();
  file.items.shrink_to_fit();
  const WStringView texts(file.texts.data(), file.texts.size());
  file.table.reserve(file.items.size());
  for (std::size_t i = 0; i < file.items.size(); ++i) {
    file.items[i].id = texts.substr(spans[i].first.at, spans[i].first.size);
    file.items[i].text = texts.substr(spans[i].second.at, spans[i].second.size);
    file.table.emplace_back(file.items[i].id, i);
  }
  if (!records.empty()) {
    records.resize(file.items.size());
    file.records.reserve(records.size());
    const auto view = [&texts](const Span& span) { return texts.substr(span.at, span.size); };
    for (const RecordSpans& record : records) {
      file.records.push_back(ItemRecord{view(record.source), view(record.suggestion),
                                        view(record.comment), record.hasSource,
                                        record.hasSuggestion});
    }
  }
  // By id; of the items with one id, the last wins.
  std::stable_sort(file.table.begin(), file.table.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < file.table.size(); ++i) {
    if (i + 1 < file.table.size() && file.table[i + 1].first == file.table[i].first) continue;
    file.table[kept++] = file.table[i];
  }
  file.table.resize(kept);
  file.table.shrink_to_fit();
  CollectOutsideItems(xml, lines, file.outsideItems);
  return file;
}

std::vector<std::string> ModuleNames(const fs::path& root) {
  std::vector<std::string> names;
  std::error_code error;
  // A missing or unreadable folder gives an empty list, and a failure midway keeps the names found
  // so far. The increment resets `error`, so an entry that is_directory cannot examine is merely
  // skipped.
  for (fs::directory_iterator entry(root / "Plugins", error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->is_directory(error)) names.push_back(Utf8Path(entry->path().filename()));
  }
  // Directory order is unspecified; sorting makes the scan's order repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<LanguageFile> ListLanguageFiles(const lm::InstallPaths& paths,
                                            const std::string& module) {
  const WString moduleName = Wide(module);
  const WString folded = FoldCase(moduleName);
  std::vector<LanguageFile> files;
  for (const WString& fileName : lm::FindLanguageFiles(paths, moduleName.c_str())) {
    // The search ignores letter case; a name that does not begin with the module's name in
    // any case belongs to no language of this module.
    if (FoldCase(fileName).starts_with(folded)) files.push_back(NamedFile(paths, module, fileName));
  }
  return files;
}

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The names in a module's folder that would be its language files but that the library's
// search skips (platform/search_rules.h), as "Plugins/<module>/<name>".
void UnnamableFiles(const fs::path& root, const std::string& module,
                    std::vector<std::string>& out) {
  const std::string prefix = LowerAscii(module);
  std::vector<std::string> found;
  std::error_code error;
  const fs::path folder = root / "Plugins" / PathFromUtf8(module);
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = Utf8Path(entry->path().filename());
    const std::string folded = LowerAscii(name);
    if (folded.starts_with(prefix) && folded.ends_with(".lang") &&
        !lm::platform::IsWindowsFileName(name)) {
      found.push_back("Plugins/" + module + "/" + name);
    }
  }
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

Tree ScanTree(const lm::InstallPaths& paths, const fs::path& root, const ScanScope& scope) {
  Tree tree;
  tree.root = Utf8Path(root);
  if (!tree.root.ends_with('/')) tree.root += '/';
  for (const std::string& name : ModuleNames(root)) {
    if (!scope.modules.empty() && !scope.modules.contains(name)) continue;
    Module module;
    module.name = name;
    if (scope.codes.empty()) UnnamableFiles(root, name, tree.unnamable);
    for (const LanguageFile& listed : ListLanguageFiles(paths, name)) {
      if (!scope.codes.empty() && !scope.codes.contains(listed.code)) continue;
      module.files.push_back(ReadLanguageFile(paths, name, FileName(paths, listed)));
    }
    if (!module.files.empty()) tree.modules.push_back(std::move(module));
  }
  return tree;
}

}  // namespace scan
