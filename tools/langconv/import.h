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
#include "support/paths.h"
#include "tools/scan/model.h"

namespace langconv {

// Reads the catalogue `bytes` of the file `name` into `catalog` (and a PO file's header into
// `header`) and checks the module and language it names before anything takes them for a path:
// the module a plain folder name under the tree's Plugins/, the code a language code. False,
// with one message per problem in `errors`, when it cannot be read or names no such module or
// language. `langconv merge` reads its files so too. A catalogue that names no code the langconv
// way (X-Language-Code; an XLIFF file's original or trgLang) is for `language` when given (a
// code, as `--language` takes it; a catalogue that names another is refused), else for the
// language its PO header's Language or its file name gives (language_tag.h), as msginit's files.
bool ReadCatalog(const std::filesystem::path& root, const scan::Tree& tree, const std::string& name,
                 std::string bytes, Catalog& catalog, PoHeader& header,
                 std::vector<std::string>& errors, const std::string& language = {});

// What importing one catalogue did.
struct ImportResult {
  enum class Outcome {
    kRefused,            // nothing written; `problems` say why
    kNotWritten,         // the file was to be written and could not be; `problems` say why
    kNothingTranslated,  // no translated text and no existing file: nothing to write
    kWritten,            // `texts` texts written to `path` (a dry run: checked, not written)
    kUnchanged,          // the file already holds exactly these bytes: not written
  };
  Outcome outcome = Outcome::kRefused;
  std::string subject;                // what the problems are about: the catalogue or the file
  std::vector<std::string> problems;  // one message each
  std::string target;                 // "Plugins/<module>/<module><code>.lang", when named
  std::string module;                 // the target's module and language code, when named
  std::string code;
  std::filesystem::path path;    // that file in the tree, links followed, when resolved
  std::size_t texts = 0;         // the distinct ids of the file written
  std::size_t untranslated = 0;  // of those, the English texts marked untranslated
  std::size_t omitted = 0;       // English ids left out (Untranslated::kOmit): empty
};

// Imports the catalogue `bytes` of the file `name` into the tree: the existing file's ids in
// their order, each with the catalogue's translation or its own text (untranslated and fuzzy
// entries keep it), then the catalogue's new translated ids. The existing file is edited in
// place (ImportedFileText): what did not change keeps its bytes, and a file that would not
// change is not written at all. With `dryRun` everything is checked and nothing written.
// `untranslated` says what becomes of the English ids the translation leaves untranslated
// (lang_writer.h's ImportItems). A translation whose printf conversions msgfmt --check refuses
// is refused with the catalogue (placeholder_check.h) unless `allowPlaceholderChanges`.
ImportResult ImportCatalog(const std::filesystem::path& root, const scan::Tree& tree,
                           const std::string& name, std::string bytes, bool dryRun,
                           Untranslated untranslated = Untranslated::kMark,
                           const std::string& language = {}, bool allowPlaceholderChanges = false);

// The same, reading of the tree only what the catalogue works on: the module it names, that
// module's files for its language and for English, each once (`paths` is the tree's, `root` its
// module directory); the catalogue is parsed once. `langconv import` imports so, that its memory
// follows the files it works on.
ImportResult ImportCatalog(const std::filesystem::path& root, const lm::InstallPaths& paths,
                           const std::string& name, std::string bytes, bool dryRun,
                           Untranslated untranslated, const std::string& language = {},
                           bool allowPlaceholderChanges = false);

// The language file's text for the items, checked to read back, with the reader's walk and
// escape expansion, as exactly these items; nothing, with the reasons in `problems`, otherwise.
// Those of `marked` carry the untranslated mark, those of `records` their record.
std::optional<std::string> CheckedFileText(const Items& items, std::vector<std::string>& problems,
                                           const IdSet& marked = {}, const Records& records = {},
                                           const HeaderFields& header = {});
// The language file's text for the items on top of the existing file (null: none, or one
// the service cannot use) whose bytes are `existingBytes` (null: not read): that file edited in
// place (lang_writer.h's EditedFileText) when its layout is understood and the edit reads back
// as the items; else CheckedFileText.
std::optional<std::string> ImportedFileText(const scan::LanguageFile* existing,
                                            const std::string* existingBytes,
                                            const ImportedItems& imported,
                                            std::vector<std::string>& problems);
// The reason CheckedFileText gives when the text would read back otherwise: a fault of the
// writer, which gives its own reason for every text it cannot write.
inline constexpr char kNotReadBack[] =
    "the written file would not read back as the catalogue's texts";

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_IMPORT_H
