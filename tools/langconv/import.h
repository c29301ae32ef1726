// import.h: a translator's catalogue written into an install tree as a module's language file.
//
// A catalogue (PO, or XLIFF when its name ends in .xlf or .xliff) is outside input. It is read
// strictly (po.h, xliff.h); the module and language it names are checked before they become a
// path, and the file they name is resolved inside the tree (tree_paths.h); the language file is
// built on top of the existing one (lang_writer.h), checked to read back as exactly its items,
// and only then written, through the tools' safe writer (tool_files.h). This is what
// `langconv import` does for each file it is given; it takes the catalogue's bytes, so that a
// test or a fuzz target can run it in-process on a tree of its own.
//
// The tree is named by its root (absolute, without `.` or `..`) and its scan (langcheck's
// ScanTree of that root, which must still describe it). Nothing here prints: the results carry
// the messages, in UTF-8, quoting what came from the catalogue inert (Shown, PoQuoted).
#ifndef LOCALEMGR_TOOLS_LANGCONV_IMPORT_H
#define LOCALEMGR_TOOLS_LANGCONV_IMPORT_H

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalog.h"
#include "lang_writer.h"
#include "po.h"
#include "tools/scan/model.h"

namespace langconv {

// Reads the catalogue `bytes` of the file `name` into `catalog` (and a PO file's header into
// `header`) and checks the module and language it names before anything takes them for a path:
// the module a plain folder name under the tree's Plugins/, the code a language code. False,
// with one message per problem in `errors`, when it cannot be read or names no such module or
// language. `langconv merge` reads its files so too.
bool ReadCatalog(const std::filesystem::path& root, const langcheck::Tree& tree,
                 const std::string& name, std::string bytes, Catalog& catalog, PoHeader& header,
                 std::vector<std::string>& errors);

// What importing one catalogue did.
struct ImportResult {
  enum class Outcome {
    kRefused,            // nothing written; `problems` say why
    kNotWritten,         // the file was to be written and could not be; `problems` say why
    kNothingTranslated,  // no translated text and no existing file: nothing to write
    kWritten,            // `texts` texts written to `path` (a dry run: checked, not written)
  };
  Outcome outcome = Outcome::kRefused;
  std::string subject;                // what the problems are about: the catalogue or the file
  std::vector<std::string> problems;  // one message each
  std::string target;                 // "Plugins/<module>/<module><code>.lang", when named
  std::filesystem::path path;         // that file in the tree, links followed, when resolved
  std::size_t texts = 0;              // the distinct ids of the file written
};

// Imports the catalogue `bytes` of the file `name` into the tree: the existing file's ids in
// their order, each with the catalogue's translation or its own text (untranslated and fuzzy
// entries keep it), then the catalogue's new translated ids. With `dryRun` everything is
// checked and nothing written.
ImportResult ImportCatalog(const std::filesystem::path& root, const langcheck::Tree& tree,
                           const std::string& name, std::string bytes, bool dryRun);

// The language file's text for the items, checked to read back, with the reader's walk and
// escape expansion, as exactly these items; nothing, with the reasons in `problems`, otherwise.
std::optional<std::string> CheckedFileText(const Items& items, std::vector<std::string>& problems);
// The reason CheckedFileText gives when the text would read back otherwise: a fault of the
// writer, which gives its own reason for every text it cannot write.
inline constexpr char kNotReadBack[] =
    "the written file would not read back as the catalogue's texts";

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_IMPORT_H
