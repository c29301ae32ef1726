// language_tag.h: which language a translator's file is for, when it does not name it the way
// langconv writes it (X-Language-Code, or the XLIFF file's original).
//
// gettext's tools name a language in the PO header's Language field, as msginit writes it:
// "it" (the main country left out), "pt_BR", "sr@latin", "de_DE.UTF-8". Such a name is matched
// against the short forms of the tree's LangAreaForShort.xml, whose short form "it-it" makes the
// code "_it-it": the short form that equals the name (letter case, '_' and '-' aside), else the
// only short form of the name's language ("it" -> "it-it"), else, among several, the one whose
// region repeats the language ("de" -> "de-de" beside "de-at"). A file named as langconv names
// its files, "<Module><code>.po", names its language too.
//
#ifndef LOCALEMGR_TOOLS_LANGCONV_LANGUAGE_TAG_H
#define LOCALEMGR_TOOLS_LANGCONV_LANGUAGE_TAG_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/short_codes.h"

namespace langconv {

// The items of LangAreaForShort.xml as the service reads them (config/short_codes.h).
using lm::ReadShortForms;
using lm::ShortForm;

// The language code for a gettext language name; nothing, with `problem` set, when the short
// forms give none or several.
std::optional<std::string> CodeOfLanguage(const std::vector<ShortForm>& forms,
                                          std::string_view language, std::string& problem);

// The code a file name of the form "<module><code>.<extension>" gives (the folders before it
// and the extension left off), when it gives one that is a language code.
std::optional<std::string> CodeOfFileName(std::string_view fileName, std::string_view module);

// The code of a catalogue whose file `name` names no code: the gettext `language` (a PO header's
// Language) through the short forms of the tree's LangAreaForShort.xml, else the file name's.
// Nothing, with `problem` set, when neither gives one.
std::optional<std::string> CodeOfCatalogue(const std::filesystem::path& root,
                                           const std::string& name, const std::string& module,
                                           const std::string& language, std::string& problem);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_LANGUAGE_TAG_H
