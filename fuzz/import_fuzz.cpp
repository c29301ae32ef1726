// Import end to end: a translator's catalogue imported into an install tree, as `langconv
// import` does it. The first byte says what the rest is: odd, an XLIFF file (catalogue.xlf);
// even, a PO file (catalogue.po).
//
// The tree, made once in a temporary folder, is a copy of the sample installation with what a
// hostile catalogue would aim at beside it: a folder `outside` next to the tree, a module folder
// and language files linked out of the tree (one dangling), a language file linked to another
// one inside it, one linked to a missing file inside it, a file in other letter case, an
// unusable file and a module folder without files. Whatever the bytes:
//  - the import refuses or writes, and a dry run says the same and changes nothing;
//  - nothing changes but the one language file the import says it wrote, a regular file inside
//    the tree, which is the file the service reads for the catalogue's module and language;
//  - that file, read through the library, holds exactly the existing file's texts with the
//    catalogue's translations over them (untranslated and fuzzy entries keep the text) and the
//    English texts where it would have none, and the service answers each of them;
//  - a catalogue the readers refuse is refused; no crash, no exception; messages are UTF-8.
// After every input the tree is put back as it was.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LocaleMgr/LocaleMgrPlural.hpp"
#include "fuzz_support.h"
#include "import.h"
#include "language_tag.h"
#include "platform/platform.h"
#include "po.h"
#include "resources/language_file.h"
#include "service/locale_service.h"
#include "support/constants.h"
#include "support/paths.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"
#include "xliff.h"

namespace fs = std::filesystem;

namespace {

using lm::WString;
using Texts = std::map<WString, WString>;

// One entry of a folder as lstat sees it, links not followed. A write shows as another inode
// (the durable replace renames a new file into place) or another time of change.
struct Node {
  char kind = '?';  // 'f' file, 'l' link, 'd' folder, 'o' anything else
  mode_t mode = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::pair<time_t, long> modified;
  std::pair<time_t, long> changed;
  std::string link;  // a link's target
  bool operator==(const Node&) const = default;
};
using Snapshot = std::map<std::string, Node>;  // by path relative to the base folder

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) lmfuzz::Finding("cannot write the tree");
}

// Adds the entries of the folder `relative` (empty: the base folder itself) to `snapshot`.
void TakeFolder(const std::string& base, const std::string& relative, Snapshot& snapshot) {
  DIR* folder = ::opendir((base + "/" + relative).c_str());
  if (folder == nullptr) return;
  std::vector<std::string> folders;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "/" + name;
    struct stat info {};
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    Node node;
    node.kind = S_ISLNK(info.st_mode)   ? 'l'
                : S_ISDIR(info.st_mode) ? 'd'
                : S_ISREG(info.st_mode) ? 'f'
                                        : 'o';
    node.mode = info.st_mode;
    node.inode = info.st_ino;
    // A folder's size and times change with its entries, which are compared on their own.
    if (node.kind != 'd') {
      node.size = info.st_size;
      node.modified = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
      node.changed = {info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    }
    if (node.kind == 'l') {
      char target[4096];
      const ssize_t length = ::readlinkat(::dirfd(folder), entry->d_name, target, sizeof target);
      if (length > 0) node.link.assign(target, static_cast<std::size_t>(length));
    }
    if (node.kind == 'd') folders.push_back(path);
    snapshot[path] = std::move(node);
  }
  ::closedir(folder);
  for (const std::string& path : folders) TakeFolder(base, path, snapshot);
}

Snapshot Take(const fs::path& base) {
  Snapshot snapshot;
  TakeFolder(base.string(), "", snapshot);
  return snapshot;
}

// The entries of `now` that are not as in `before`, and those of `before` that are gone.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& now) {
  std::vector<std::string> changes;
  for (const auto& [relative, node] : now) {
    const auto found = before.find(relative);
    if (found == before.end() || !(found->second == node)) changes.push_back(relative);
  }
  for (const auto& [relative, node] : before) {
    if (!now.contains(relative)) changes.push_back(relative);
  }
  return changes;
}

// The items of a language document as the library reads them; nothing when it is unusable.
std::optional<Texts> Read(std::string bytes) {
  lm::StringTable table;
  if (!lm::ReadLanguageDocument(std::move(bytes), table)) return std::nullopt;
  Texts texts;
  table.ForEach([&texts](lm::WStringView id, lm::WStringView text) { texts[WString(id)] = text; });
  return texts;
}

std::string Lang(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  for (const auto& [id, text] : items) {
    out += "    <item name=\"" + id + "\">" + text + "</item>\n";
  }
  return out + "  </module>\n</zeltdoc>\n";
}

struct Setup {
  fs::path base;           // the temporary folder: tree/ and outside/
  fs::path root;           // base/tree, as langconv takes it (absolute, normalised)
  lm::InstallPaths paths;  // the library's paths of the tree
  scan::Tree scan;
  Snapshot pristine;                         // the base folder as every input finds it
  std::map<std::string, std::string> files;  // the bytes of its files
};

// Puts back the entries of the base folder that `changes` names as they were, with their
// times of modification (so that a later write in place shows even within the clock's tick),
// and takes the new snapshot as the pristine one once every entry is as it was.
void Restore(Setup& setup, const std::vector<std::string>& changes) {
  std::error_code error;
  for (const std::string& relative : changes) {
    const fs::path path = setup.base / relative;
    const auto found = setup.pristine.find(relative);
    if (found == setup.pristine.end()) {
      fs::remove_all(path, error);
      continue;
    }
    const Node& node = found->second;
    if (node.kind != 'd') fs::remove_all(path, error);
    if (node.kind == 'd') fs::create_directories(path, error);
    if (node.kind == 'l') fs::create_symlink(node.link, path, error);
    if (node.kind == 'f') WriteAll(path, setup.files.at(relative));
    if (node.kind != 'l') ::chmod(path.c_str(), node.mode & 07777);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {node.modified.first, node.modified.second}};
    if (node.kind != 'd') ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
  }
  Snapshot again = Take(setup.base);
  bool same = again.size() == setup.pristine.size();
  for (const auto& [relative, was] : setup.pristine) {
    const auto found = again.find(relative);
    if (!same || found == again.end()) {
      same = false;
      break;
    }
    const Node& is = found->second;
    const bool restored = std::find(changes.begin(), changes.end(), relative) != changes.end();
    same = restored
               ? is.kind == was.kind && is.mode == was.mode && is.link == was.link &&
                     is.size == was.size && is.modified == was.modified &&
                     (is.kind != 'f' || ReadAll(setup.base / relative) == setup.files.at(relative))
               : is == was;
  }
  lmfuzz::Check(same, "the tree is put back as it was");
  setup.pristine = std::move(again);
}

fs::path removedAtExit;  // the temporary folder, removed when the program ends normally

Setup& TheTree() {
  static Setup setup = [] {
    Setup made;
    // In memory where the system has a folder for it: the writer flushes every file it writes.
    std::error_code error;
    const fs::path temp =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (temp / "import_fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) lmfuzz::Finding("cannot make a temporary folder");
    made.base = fs::canonical(pattern);
    removedAtExit = made.base;
    std::atexit([] {
      std::error_code error;
      fs::remove_all(removedAtExit, error);
    });
    made.root = made.base / "tree";
    fs::copy(LOCALEMGR_SAMPLES, made.root, fs::copy_options::recursive);
    const fs::path editor = made.root / "Plugins/Editor";
    const std::string old = Lang({{"IDS_TITLE", "old"}, {"IDS_OUTSIDE", "outside"}});
    WriteAll(made.base / "outside/important.conf", "keep me");
    WriteAll(made.base / "outside/Linked/Linked_de-de.lang", old);
    WriteAll(made.base / "outside/Editor_xx-yy.lang", old);
    fs::create_directory_symlink("../../outside/Linked", made.root / "Plugins/Linked");
    fs::create_symlink("../../../outside/Editor_xx-yy.lang", editor / "Editor_xx-yy.lang");
    fs::create_symlink("../../../outside/missing.lang", editor / "Editor_nl-nl.lang");
    WriteAll(made.root / "shared/Editor_es-es.lang",
             Lang({{"IDS_TITLE", "Editor de texto"}, {"IDS_MENU_EXIT", "&amp;Salir"}}));
    fs::create_symlink("../../shared/Editor_es-es.lang", editor / "Editor_es-es.lang");
    fs::create_symlink("sv.lang", editor / "Editor_sv-se.lang");
    WriteAll(editor / "Editor_IT-it.lang", Lang({{"IDS_TITLE", "Editor di testo"}}));
    WriteAll(editor / "Editor_ko-kr.lang", "<zeltdoc><module><item name=\"IDS_TITLE\">");
    fs::permissions(editor / "Editor_de-de.lang", fs::perms(0600));
    fs::create_directories(made.root / "Plugins/Fresh");

    WString directory = scan::WidePath(made.root);
    directory += lm::platform::kPathSeparator;
    made.paths = lm::InstallPaths(directory);
    made.scan = scan::ScanTree(made.paths, made.root);
    made.pristine = Take(made.base);
    for (const auto& [relative, node] : made.pristine) {
      if (node.kind == 'f') made.files[relative] = ReadAll(made.base / relative);
    }
    return made;
  }();
  return setup;
}

bool Utf8Messages(const langconv::ImportResult& result) {
  bool valid = scan::IsValidUtf8(result.subject) && scan::IsValidUtf8(result.target);
  for (const std::string& problem : result.problems) valid = valid && scan::IsValidUtf8(problem);
  return valid;
}

bool SameReport(const langconv::ImportResult& a, const langconv::ImportResult& b) {
  return a.outcome == b.outcome && a.subject == b.subject && a.problems == b.problems &&
         a.target == b.target && a.path == b.path && a.texts == b.texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Setup& tree = TheTree();
  const bool xliff = (data[0] & 1) != 0;
  const std::string name = xliff ? "catalogue.xlf" : "catalogue.po";
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  using Outcome = langconv::ImportResult::Outcome;

  // What the catalogue says, read as the import reads it.
  langconv::Catalog catalog;
  langconv::PoHeader header;
  std::vector<std::string> errors;
  const bool readable = xliff ? langconv::ReadXliff(bytes, catalog, errors)
                              : langconv::ReadPo(bytes, catalog, header, errors);
  // A PO file without X-Language-Code names its language gettext's way.
  if (readable && !xliff && catalog.code.empty() && !catalog.module.empty()) {
    std::string problem;
    catalog.code =
        langconv::CodeOfCatalogue(tree.root, name, catalog.module, header.language, problem)
            .value_or("");
  }
  // A PO file's plural forms go to their categories by its own Plural-Forms header.
  if (readable && !xliff) langconv::ResolvePlurals(catalog, header.pluralForms, errors);
  // The texts of the file the import builds on, read now, before anything is written.
  std::optional<Texts> existing;
  if (const scan::Module* module = tree.scan.Find(catalog.module)) {
    if (const scan::LanguageFile* file = module->Find(catalog.code)) {
      std::string before;
      if (lm::platform::ReadWholeFile(file->path.c_str(), before)) existing = Read(before);
    }
  }

  const langconv::ImportResult dry =
      langconv::ImportCatalog(tree.root, tree.scan, name, bytes, /*dryRun=*/true);
  lmfuzz::Check(Utf8Messages(dry), "a dry run's messages are UTF-8");
  lmfuzz::Check(Changes(tree.pristine, Take(tree.base)).empty(), "a dry run changes nothing");
  const langconv::ImportResult result =
      langconv::ImportCatalog(tree.root, tree.scan, name, bytes, /*dryRun=*/false);
  lmfuzz::Check(Utf8Messages(result), "an import's messages are UTF-8");
  lmfuzz::Check(SameReport(dry, result), "a dry run says what the import does");
  // A name the system cannot hold is refused when it is checked, as is every other.
  lmfuzz::Check(result.outcome != Outcome::kNotWritten,
                "an import into a tree with room writes the file it checked");
  lmfuzz::Check(readable || result.outcome == Outcome::kRefused,
                "a catalogue the reader refuses is refused");
  lmfuzz::Check((result.outcome == Outcome::kRefused || result.outcome == Outcome::kNotWritten) ==
                    !result.problems.empty(),
                "an import fails exactly when it says why");
  for (const std::string& problem : result.problems) {
    lmfuzz::Check(problem != langconv::kNotReadBack,
                  "a text the writer cannot give back is refused with its reason, not found out "
                  "by the read-back");
  }

  const bool written = result.outcome == Outcome::kWritten;
  if (written) {
    Texts expected = existing.value_or(Texts());
    // A plural family's translations are the ids of its forms.
    for (const langconv::Entry& entry : langconv::ExpandedPlurals(catalog).entries) {
      if (entry.translated && !entry.fuzzy) expected[entry.id] = entry.target;
    }
    // An English id left without a text answers the English text (marked untranslated); a
    // language's own name never does. A form of an English plural family stands in as each
    // form the language uses, with the English text of that category, else of `other`.
    const scan::Module* module = tree.scan.Find(catalog.module);
    const scan::LanguageFile* english =
        module != nullptr ? module->Find(langconv::kEnglish) : nullptr;
    const auto standIn = [&expected](const WString& id, const WString& text) {
      const auto found = expected.find(id);
      if (!text.empty() && (found == expected.end() || found->second.empty())) {
        expected[id] = text;
      }
    };
    if (english != nullptr && english->usable) {
      const localemgr::PluralRules rules = localemgr::PluralRules::ForLocale(catalog.code);
      for (const auto& [id, text] : langconv::DistinctItems(*english)) {
        if (catalog.module == "XFramePlugin" && id == lm::kLanguageNameId) continue;
        const std::size_t colon = id.rfind(LM_TEXT(':'));
        const std::size_t end =
            colon == WString::npos ? id.size() : std::min(id.find(LM_TEXT('_'), colon), id.size());
        const auto split = localemgr::SplitPluralId(lm::WStringView(id).substr(0, end));
        if (!split) {
          standIn(id, text);
          continue;
        }
        const WString suffix = id.substr(end);
        const auto form = [&](localemgr::PluralCategory category) {
          return localemgr::PluralId(split->first, category) + suffix;
        };
        for (const localemgr::PluralCategory category : localemgr::kPluralCategories) {
          if (!rules.Uses(category)) continue;
          const scan::Item* own = english->Find(form(category));
          if (own == nullptr) own = english->Find(form(localemgr::PluralCategory::kOther));
          if (own != nullptr) standIn(form(category), WString(own->text));
        }
      }
    }
    lmfuzz::Check(result.texts == expected.size(), "the import counts the texts it writes");
    // The file the service reads for the module and language, links followed as it opens it.
    const WString file = tree.paths.PluginDirectory(scan::Wide(catalog.module).c_str()) +
                         scan::Wide(catalog.module + catalog.code + ".lang");
    std::string after;
    lmfuzz::Check(lm::platform::ReadWholeFile(file.c_str(), after), "the written file is read");
    lmfuzz::Check(Read(after) == expected,
                  "the written file holds the existing texts with the catalogue's over them");
    static IHostFramework* const noHost = nullptr;
    const std::unique_ptr<ILocaleMgrService> service = lm::CreateLocaleService(tree.paths, noHost);
    for (const auto& [id, text] : expected) {
      lmfuzz::Check(service->GetString(id.c_str(), nullptr, file.c_str()) == text,
                    "the service answers every text of the written file");
    }
  }

  const Snapshot now = Take(tree.base);
  const std::vector<std::string> changes = Changes(tree.pristine, now);
  lmfuzz::Check(written || changes.empty(), "an import that writes nothing changes nothing");
  lmfuzz::Check(changes.size() <= 1, "an import changes one file at most");
  if (!changes.empty()) {
    const std::string& relative = changes.front();
    lmfuzz::Check(
        relative.starts_with("tree/") && now.contains(relative) && now.at(relative).kind == 'f',
        "an import changes a regular file inside the tree, nothing outside it");
    std::error_code error;
    lmfuzz::Check(fs::canonical(tree.base / relative, error) == result.path,
                  "the file changed is the one the import names");
    Restore(tree, changes);
  }
  return 0;
}
