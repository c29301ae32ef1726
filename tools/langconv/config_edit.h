// config_edit.h: the changes `langconv pseudo --register` makes to the language configuration,
// made through the XML library: the file is parsed, one element is added, and the document is
// written back. Nothing is searched in the text, so markup inside a comment or a CDATA section
// is never taken for an element.
//
// The rest of the file stays as it was as far as the XML library can keep it: comments,
// processing instructions, the declaration, white space, line ends, entity and character
// references and whatever precedes the first `<` (a byte-order mark) are kept; attribute
// spacing and quotes, and an empty element's end tag, come back in the library's one form.
// The new element is indented like its siblings. A change that would alter what any other
// part of the document means is refused.
//
// The functions work on bytes, so that both files can be changed in memory and checked before
// either is written.
#ifndef LOCALEMGR_TOOLS_LANGCONV_CONFIG_EDIT_H
#define LOCALEMGR_TOOLS_LANGCONV_CONFIG_EDIT_H

#include <string>
#include <string_view>

namespace langconv {

struct XmlEdit {
  enum class Outcome {
    kChanged,    // `bytes` holds the changed file
    kUnchanged,  // the file says so already
    kNotEdited,  // the file is not the place for it (see `message`); nothing is wrong with it
    kRefused,    // the file cannot be changed (see `message`)
  };
  Outcome outcome = Outcome::kUnchanged;
  std::string bytes;
  std::string message;
};

// LangAreaForShort.xml giving the language `name` the short form `shortForm`: an
// `<item lang="name">shortForm</item>` at the end of the first `module` of the `zeltdoc` root,
// where the service looks. kUnchanged when that module has an item for the name already with
// this short form; kRefused when its first such item gives another one (the first one wins),
// when there is no `module`, or when the file is not a well-formed `zeltdoc` document.
XmlEdit AddShortForm(std::string_view file, const std::string& name, const std::string& shortForm);

// LocaleMgrConfig.xml with the language `name` in its common list: an `<item name="name"/>` at
// the end of the first `LanguageList` of the first `common` of the `zeltdoc` root. kUnchanged
// when the list names it already; kNotEdited when there is no such list or it names no
// language: the languages offered then come from SysConfig.dat or the language files, and a
// common list holding only this language would hide all the others. kRefused when the file is
// not a well-formed `zeltdoc` document.
XmlEdit AddToCommonList(std::string_view file, const std::string& name);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_CONFIG_EDIT_H
