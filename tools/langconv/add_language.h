// add_language.h: `langconv add-language`, a new real language in one step.
//
// It writes the language's XFramePlugin file from the English one: IDS_LANGUAGE_NAME the
// language's own name, IDS_LAYOUT_STYLE LTR or RTL, every other text (the message box's fifteen
// captions, ...) the English one, marked untranslated (scan::kUntranslatedAttribute) so
// that the usual export gives it to translators as untranslated while the service answers the
// English text; likewise the LocaleMgrPlugin file (the switch question's texts), every text
// English and marked, unless the tree has that file already. Then it registers the language
// (register_languages.h, SysConfig.dat's list too when that is the one in use) and checks that
// the service offers it.
//
// All or nothing: every name, text, edit and file is checked before the first write, and when
// a write still fails, what was written is taken back, so that a second try starts over. A
// language is refused, with nothing written, when its code is no language code or the tree has
// it already (an XFramePlugin file, a short form of LangAreaForShort.xml, letter case aside),
// when its configuration name is there already or is one the configuration's readers cannot
// hold (it must be printable ASCII, as LangAreaForShort.xml is read in the ANSI code page, and
// at most 127 bytes, as LocaleMgrConfig.xml's names are, and without a double quotation mark,
// which the XML edit would not read back as written), when its display name is not UTF-8, is empty,
// holds a control character, or is another language's display name already, or when a file to write
// cannot be replaced.
#ifndef LOCALEMGR_TOOLS_LANGCONV_ADD_LANGUAGE_H
#define LOCALEMGR_TOOLS_LANGCONV_ADD_LANGUAGE_H

#include <filesystem>
#include <string>
#include <vector>

#include "register_languages.h"
#include "support/paths.h"
#include "tools/scan/model.h"

namespace langconv {

struct NewLanguage {
  std::string code;         // "_it-it"
  std::string displayName;  // --name: IDS_LANGUAGE_NAME, in the language itself
  std::string name;         // --short-name: the configuration files' name; the display name
                            // when empty
  bool rtl = false;
};

struct WrittenFile {
  std::string relative;          // "Plugins/XFramePlugin/XFramePlugin_it-it.lang"
  std::size_t texts = 0;         // its texts,
  std::size_t untranslated = 0;  // those marked untranslated
};

struct AddLanguageOutcome {
  std::vector<std::string> refusals;  // nothing was written (or what was is taken back)
  std::vector<WrittenFile> written;
  RegisterOutcome registered;
};

AddLanguageOutcome AddLanguage(const std::filesystem::path& root, const lm::InstallPaths& paths,
                               const scan::Tree& tree, NewLanguage language);

// The command: AddLanguage, its outcome printed (add_language_command.cpp); the exit status, 0
// when the service offers the language.
int AddLanguageCommand(const std::filesystem::path& root, const lm::InstallPaths& paths,
                       const scan::Tree& tree, const NewLanguage& language);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_ADD_LANGUAGE_H
