// The ids a host's code looks up against the English files (source_check.h).
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "check_context.h"
#include "source_check.h"
#include "support/constants.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"
#include "tools/scan/scan.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace fs = std::filesystem;

namespace {

using State = LookupArgument::State;

// Expects the dot that path.extension() keeps: "Main.CPP" gives ".cpp" and is accepted, while a
// name without an extension gives an empty string and is not. A new source extension goes into the
// set below in lower case.
bool IsSourceName(const fs::path& path) {
  std::string extension = Utf8Path(path.extension());
  std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  static const std::set<std::string> kExtensions = {".c",  ".cc",  ".cpp", ".cxx", ".h",
                                                    ".hh", ".hpp", ".hxx", ".inl"};
  return kExtensions.contains(extension);
}

// The source files of one root: itself, or the sources below it in name order. A folder below
// it that cannot be read, and a name that is not UTF-8 (the library's paths are UTF-16; such a
// file cannot be named), go into `problems` and the walk goes on; only a root that is neither
// file nor folder ends it. Links to folders are not followed.
std::optional<std::string> SourcesOf(const std::string& root, std::vector<fs::path>& out,
                                     std::vector<SourceScan::Problem>& problems) {
  const fs::path path = PathFromUtf8(root);
  std::error_code error;
  // A root that is itself a file is taken whatever its extension; IsSourceName filters only what
  // is found below a folder.
  if (fs::is_regular_file(path, error)) {
    out.push_back(path);
    return std::nullopt;
  }
  // A returned string means failure and ends the whole scan in ScanSources; nullopt means the root
  // was walked, perhaps with entries added to `problems`.
  if (!fs::is_directory(path, error)) return toolsupport::Printable(root) + ": no file or folder";
  std::vector<fs::path> found;
  // A stack of folders still to read takes the place of recursion. The order in which it is
  // emptied does not show in the result, because `found` is sorted at the end.
  std::vector<fs::path> pending{path};
  while (!pending.empty()) {
    // The path is moved out before pop_back destroys the element it came from; pushes to `pending`
    // inside the loop could otherwise leave a reference dangling.
    const fs::path folder = std::move(pending.back());
    pending.pop_back();
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
      const fs::path& entry = it->path();
      // Kept apart from `error`, which is the loop's own condition: an entry whose type cannot be
      // read is passed over, and the rest of the folder is still listed.
      std::error_code kind;
      // symlink_status looks at the link itself, so a link to a folder is no folder here, which
      // also keeps the walk out of link cycles. The next line does follow links, so a link to a
      // source file is read as that file.
      const bool isFolder = fs::is_directory(it->symlink_status(kind));
      const bool isSource = !isFolder && it->is_regular_file(kind) && IsSourceName(entry);
      if (!isFolder && !isSource) continue;
      // Tested only after the type and the extension, so a badly named file that is no source goes
      // unmentioned. A folder with such a name is reported and not entered.
      if (!IsValidUtf8(Utf8Path(entry.filename()))) {
        problems.push_back({Utf8Path(entry),
                            "the name is not UTF-8: the library cannot name it,"
                            " so it is not read"});
      } else if (isFolder) {
        pending.push_back(entry);
      } else {
        found.push_back(entry);
      }
    }
    // Reached with an error when the folder could not be opened or when stepping to its next entry
    // failed; either way the walk goes on with the folders still pending.
    if (error) {
      problems.push_back({Utf8Path(folder), "the folder cannot be read (" + error.message() +
                                                "): the sources in it are not read"});
      error.clear();
    }
  }
  // The order of a directory_iterator is unspecified, so sorting is what makes the findings come
  // out the same on every run. Each root is sorted by itself, and the roots keep the order they
  // were given in.
  std::sort(found.begin(), found.end());
  out.insert(out.end(), found.begin(), found.end());
  return std::nullopt;
}

// The library reads these ids itself: they are used whatever the host's code does.
bool ReadByTheLibrary(const std::string& module, const std::string& id) {
  // The exemption holds per module: IDS_STR_PROMPT in any module but LocaleMgrPlugin is still
  // reported when no call uses it.
  if (module == kFrame) {
    if (id == Utf8(lm::kLanguageNameId) || id == "IDS_LAYOUT_STYLE") return true;
    return std::any_of(std::begin(kCaptionIds), std::end(kCaptionIds),
                       [&](const char* caption) { return id == caption; });
  }
  return module == "LocaleMgrPlugin" && (id == "IDS_STR_PROMPT" || id == "IDS_CHANGE_LANGUAGE");
}

// The module whose language file a file name is: the longest module name it begins with.
const Module* ModuleOfFile(const Tree& tree, std::string file) {
  // Cuts off the folders, with either kind of slash, since a path in source code may use both.
  if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string::npos) {
    file = file.substr(slash + 1);
  }
  const Module* best = nullptr;
  for (const Module& module : tree.modules) {
    // Several names can fit. With modules "Chat" and "ChatRoom", the file "ChatRoomde.lang" begins
    // with both, and the longer one is taken; a first match would depend on the order of the tree.
    // The comparison is case-sensitive, and null comes back when no name fits.
    if (file.starts_with(module.name) &&
        (best == nullptr || module.name.size() > best->name.size()))
      best = &module;
  }
  return best;
}

// Compares both ways: each call against the English files, then each English item against the
// calls. It keeps references to the context and the scan, so both must outlive it.
class SourceChecker {
 public:
  SourceChecker(CheckContext& context, const SourceScan& sources)
      : context_(context), sources_(sources) {}

  // The calls must come before the modules: Check fills `used_` and `usedAnywhere_`, and Unused
  // reads them. In the other order every id not read by the library would be reported as unused.
  void Run() {
    for (const SourceScan::Problem& problem : sources_.problems) {
      context_.Add(Severity::kWarning, "unreadable-source", nullptr, problem.message).file =
          problem.path;
    }
    for (const SourceScan::Call& call : sources_.calls) Check(call);
    for (const Module& module : context_.tree().modules) Unused(module);
  }

 private:
  // The place is in a source file, not a LanguageFile, so Add gets a null file and the path is
  // written into the finding afterwards. The reference is returned so that callers can add the
  // module and id.
  Finding& AddAt(Severity severity, std::string kind, const SourceScan::Call& at,
                 std::string message) {
    Finding& finding = context_.Add(severity, std::move(kind), nullptr, std::move(message),
                                    at.call.line, at.call.column);
    finding.file = at.path;
    return finding;
  }

  // Reports a call the check cannot judge as information, not as a fault of the host's code. The
  // id is filled in only when it was a literal.
  void NotChecked(const SourceScan::Call& at, const std::string& what) {
    AddAt(Severity::kInfo, "not-checked", at, at.call.function + ": " + what + ": not checked").id =
        at.call.id.state == State::kLiteral ? at.call.id.value : "";
  }

  // The module the call looks up in; empty, with an info finding, when it cannot be read.
  std::string ModuleOf(const SourceScan::Call& at) {
    // The order decides which argument counts: an unknown receiver rules the call out first, then
    // a module argument is preferred, and the file argument is looked at only when the module is
    // neither a literal nor an expression. Each path that returns an empty string has already
    // added its finding, so the caller adds none.
    const LookupCall& call = at.call;
    if (call.unknownHandle) {
      NotChecked(at, "Get on a receiver not known as a module handle");
      return "";
    }
    if (call.module.state == State::kLiteral) return call.module.value;
    if (call.module.state == State::kExpression) {
      NotChecked(at, "the module is not a literal");
      return "";
    }
    if (call.file.state == State::kLiteral) {
      if (const Module* module = ModuleOfFile(context_.tree(), call.file.value))
        return module->name;
      NotChecked(at, "the file " + Quoted(toolsupport::Printable(call.file.value)) +
                         " is no module's language file");
      return "";
    }
    NotChecked(at, call.file.state == State::kExpression ? "the file is not a literal"
                                                         : "no module or file");
    return "";
  }

  void Check(const SourceScan::Call& at) {
    const LookupCall& call = at.call;
    // Without a literal id there is nothing to look up and nothing to record as used.
    if (call.id.state != State::kLiteral) {
      NotChecked(at, "the id is not a literal");
      return;
    }
    const std::string module = ModuleOf(at);
    if (module.empty()) {
      // The id is known but its module is not, so it counts as used in every module; otherwise
      // Unused could report an id that this call does look up.
      usedAnywhere_.insert(call.id.value);
      return;
    }
    used_[module].insert(call.id.value);
    // `english` is null both when the tree has no such module and when its English file is not
    // usable; the message below covers the two with one wording.
    const Module* found = context_.tree().Find(module);
    const LanguageFile* english = found != nullptr ? CheckContext::UsableEnglish(*found) : nullptr;
    // A plural family (IDS_X:one, IDS_X:other, ...) is looked up by its id and a category.
    if (english != nullptr && (english->Find(Wide(call.id.value)) != nullptr ||
                               english->Find(Wide(call.id.value + ":other")) != nullptr)) {
      return;
    }
    const std::string lacks =
        english != nullptr ? english->fileName + " does not have it"
                           : "Plugins/ has no module " + module + " with a usable English file";
    Finding& finding = AddAt(Severity::kError, "missing-in-english", at,
                             "looked up in " + module + " by " + call.function + ", but " + lacks +
                                 ": the service answers an empty text");
    finding.module = module;
    finding.id = call.id.value;
  }

  void Unused(const Module& module) {
    const LanguageFile* english = CheckContext::UsableEnglish(module);
    if (english == nullptr) return;
    // operator[] makes an empty set for a module no call names, so all its items go through the
    // same test. The reference stays valid because map nodes do not move.
    const std::set<std::string>& used = used_[module.name];
    auto isUsed = [&](const std::string& id) {
      return used.contains(id) || usedAnywhere_.contains(id);
    };
    for (const Item* item : context_.PlainEnglish(module)) {
      const std::string id = Utf8(item->id);
      // "IDS_FILES:one" gives "IDS_FILES", the id a plural lookup passes. Without a colon rfind
      // returns npos, substr keeps the whole id, and the family test merely repeats the first one.
      const std::string family = id.substr(0, id.rfind(':'));  // a plural form's id
      if (isUsed(id) || isUsed(family) || ReadByTheLibrary(module.name, id)) continue;
      context_.AddForItem(Severity::kWarning, "unused-id", *english, *item,
                          "unused: no call in the sources looks it up");
    }
  }

  CheckContext& context_;
  const SourceScan& sources_;
  std::map<std::string, std::set<std::string>> used_;  // module to the ids looked up in it
  std::set<std::string> usedAnywhere_;                 // ids looked up in a module not read
};

}  // namespace

// Only a bad root is returned as a problem, and it stops the scan at once; `out` then still holds
// what earlier roots gave. A single file that fails goes into `out.problems` and the next one is
// read.
std::optional<std::string> ScanSources(const std::vector<std::string>& roots,
                                       const std::vector<LookupKeyword>& keywords,
                                       SourceScan& out) {
  for (const std::string& root : roots) {
    std::vector<fs::path> files;
    if (auto problem = SourcesOf(root, files, out.problems)) return problem;
    for (const fs::path& file : files) {
      const std::string shown = Utf8Path(file);
      toolsupport::SetActivity("reading " + shown);
      std::string bytes;
      if (auto problem = toolsupport::ReadInputFile(file, bytes)) {
        out.problems.push_back({shown, "cannot be read (" + *problem + "): not read"});
        continue;
      }
      // Where size_t has only 32 bits no string can be longer than 4 GiB, so the test is needed
      // only where it is wider.
      if constexpr (sizeof(std::size_t) > sizeof(std::uint32_t)) {
        if (bytes.size() > SourceTokens::kMaxSourceBytes) {
          out.problems.push_back({shown, "is larger than 4 GiB: not read"});
          continue;
        }
      }
      // Counts only the files that were read and are within the size limit, so those listed as
      // problems are not included.
      ++out.files;
      for (LookupCall& call : FindLookupCalls(TokenizeSource(std::move(bytes)), keywords)) {
        out.calls.push_back({shown, std::move(call)});
      }
    }
  }
  return std::nullopt;
}

// A new checker for each run, so the sets of used ids start out empty.
void CheckSources(CheckContext& context, const SourceScan& sources) {
  SourceChecker(context, sources).Run();
}

}  // namespace langcheck
