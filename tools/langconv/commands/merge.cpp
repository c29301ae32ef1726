// langconv merge: PO files brought up to date with their module's English file, as msgmerge.
#include <iostream>

#include "import.h"
#include "po.h"
#include "session.h"
#include "tools/common/tool_files.h"
#include "tools/common/tool_support.h"

namespace langconv {

namespace {

// Reads a catalogue and checks the module and language it names before anything takes them
// for a path (import.h).
bool ReadNamedCatalog(Session& session, const std::string& name, Catalog& catalog,
                      PoHeader& header) {
  std::string bytes;
  if (const auto problem = toolsupport::ReadInputFile(scan::PathFromUtf8(name), bytes)) {
    session.Fail(name, {*problem});
    return false;
  }
  std::vector<std::string> errors;
  // On an empty tree: a module is looked for as a folder, and its English file read after.
  if (!ReadCatalog(session.root(), scan::Tree(), name, std::move(bytes), catalog, header, errors)) {
    session.Fail(name, errors);
    return false;
  }
  return true;
}

}  // namespace

int MergeCommand(Session& session) {
  for (const std::string& name : session.options().files) {
    toolsupport::SetActivity("reading " + name);
    Catalog old;
    PoHeader header;
    if (!ReadNamedCatalog(session, name, old, header)) continue;
    const scan::Tree tree = session.Scan({{old.module}, {kEnglish}});
    const scan::Module* module = tree.Find(old.module);
    const scan::LanguageFile* english = module != nullptr ? module->Find(kEnglish) : nullptr;
    if (english == nullptr || !english->usable) {
      session.Fail(name, {"the module has no usable English file to merge from"});
      continue;
    }
    const SourceNotes notes = ReadSourceNotes(*english);
    const MergeResult result =
        Merge(old, BuildCatalog(*module, "", session.Customisations(tree), &notes));
    if (!session.Write(scan::PathFromUtf8(name), WritePo(result.merged, header))) continue;
    std::cout << toolsupport::Printable(name) << ": " << result.added << " new, " << result.fuzzy
              << " fuzzy, " << result.obsolete << " newly obsolete\n";
  }
  return session.status();
}

}  // namespace langconv
