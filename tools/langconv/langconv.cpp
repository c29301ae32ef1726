// langconv: a module's language files to and from the formats translators work in.
//
//   langconv export --root DIR --out DIR [--po] [--xliff] [--module NAME]... [--customize NAME]
//   langconv import --root DIR [--dry-run] [--untranslated mark|omit] FILE...
//   langconv merge  --root DIR FILE.po...
//   langconv pseudo --root DIR [--register]
//   langconv compile --root DIR [--module NAME]... [--language CODE]
//   langconv --help | -h | --version        (kHelp below explains every option)
//
// export   writes, for every module and language of the tree, OUT/<Module>/<Module><code>.po
//          (and <Module>.pot, the template) and OUT/<Module>/<Module><code>.xlf (XLIFF 2.0,
//          English to the language); both formats by default.
// import   writes the language files of PO or XLIFF files (the module and language come from
//          the file) into the tree: the existing file's ids in their order, then new ones;
//          an untranslated entry keeps the existing text, and an English id left with none
//          gets the English text, marked untranslated="yes" (--untranslated omit: left out).
//          The existing file is edited in place (what did not change keeps its bytes) and not
//          written at all when nothing changed. Every text is checked to read back
//          exactly before a file is written; a text that cannot be written, or that the file
//          does not give exactly (NUL, not UTF-8, XML that is not well-formed), is reported and
//          its file left alone.
//          A catalogue is outside input: its module must be a plain folder name under Plugins/
//          and its language a code ('_', then letters, digits and '-'), and the file they name,
//          links followed, must lie inside the tree; otherwise it is refused (tree_paths.h).
// merge    brings PO files up to date with their module's English file, like msgmerge: new
//          ids untranslated, changed English texts fuzzy, removed ids obsolete; comments,
//          references and flags kept.
// pseudo   writes the pseudo languages _qps-ploc (accented, a third longer, bracketed) and
//          _qps-plocm (mirrored, right to left) of every module from its English file;
//          --register also lists them in LangAreaForShort.xml and in the common list of
//          LocaleMgrConfig.xml (through the XML library, both edits or neither), then checks
//          that the service offers them.
// compile  writes beside each language file (of the modules and the language named) its compiled
//          form, <file>.lang.lmc (resources/compiled_form.h), and lists what it wrote; a file the
//          library cannot read is reported and gets none.
//
// Every file is written through the tools' safe writer (tool_files.h); what was not written is
// never reported as written.
//
// Each command lives in a file of its own under commands/ (session.h); this file only reads the
// command line and hands it to the command.
//
// Exit status: 0 done, 1 a file could not be read or written (standard output too), a catalogue
// was refused, or --register could not make the service offer a pseudo language (when
// SysConfig.dat's list is the one in use, which langconv does not change, it says so), 2 usage
// error or exhausted memory. Whatever a message quotes from a file is shown inert.
#include <algorithm>
#include <iostream>

#include "commands/options.h"
#include "commands/session.h"
#include "tools/common/tool_support.h"

int main(int argc, char** argv) {
  return toolsupport::RunGuarded("langconv", [&] {
    langconv::Options options;
    if (const auto problem = langconv::Parse(toolsupport::Utf8Arguments(argc, argv), options))
      return langconv::Usage(*problem);
    if (options.help || options.version) {
      if (options.help) std::cout << langconv::kUsage << langconv::kHelp;
      if (options.version) std::cout << "langconv " << LOCALEMGR_VERSION << '\n';
      return toolsupport::StandardOutputWritten("langconv") ? 0 : 2;
    }
    const int status = langconv::RunCommand(options);
    if (!toolsupport::StandardOutputWritten("langconv")) return std::max(status, 1);
    return status;
  });
}
