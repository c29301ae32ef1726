// short_codes.h: the short forms of "LangAreaForShort.xml", read once for many language names.
//
//   <zeltdoc><module><item lang="English">en-us</item>...</module></zeltdoc>
//
// The file's bytes come from the reader's sources (config_sources.h). Only the first module
// element counts, and of its items the first one with a given lang attribute: a later item for the
// same name is never seen, even when the first one's text is empty. Names and short forms are text
// in the ANSI code page (code page 0). The configuration reader asks one table for every name it
// meets, so that the file is parsed once however many names there are.
#ifndef LOCALEMGR_CONFIG_SHORT_CODES_H
#define LOCALEMGR_CONFIG_SHORT_CODES_H

#include <string>
#include <unordered_map>
#include <vector>

#include "config/config_sources.h"
#include "platform/wstring.h"

namespace lm {

// One item of the file: a language name (its lang attribute) and its short form, as the bytes
// the file holds.
struct ShortForm {
  std::string name;
  std::string shortForm;
};

// The items of the document `bytes` that the service sees, in document order: those of the
// first module element of the root "zeltdoc", the first one of each name. Empty when there are
// none; `usable`, when given, is told whether the document is one at all (well-formed, with the
// zeltdoc root), a missing module element aside. Exhausted memory is thrown (std::bad_alloc).
// The tools read a tree's short forms with it too.
std::vector<ShortForm> ReadShortForms(std::string bytes, bool* usable = nullptr);

class ShortCodeTable {
 public:
  // Reads nothing yet: the file is read from `sources` on the first CodeOf, and never again by
  // this table; `trace`, when given, is told when it is unusable. Both must outlive the table.
  explicit ShortCodeTable(ConfigSources& sources, ConfigTrace* trace = nullptr) noexcept
      : sources_(sources), trace_(trace) {}

  // "_" and the short form of a language name, or empty when the file does not give it one (no
  // item for the name, an item with an empty text, or a file that is missing, unreadable, not
  // well-formed, or without its zeltdoc root or module element). Throws std::bad_alloc.
  WString CodeOf(const WString& languageName);
  // Reads the file now, when it has not been read yet (a trace is told its verdict first).
  void Load();

 private:
  ConfigSources& sources_;
  ConfigTrace* trace_;
  bool loaded_ = false;
  std::unordered_map<std::string, std::string> shortForms_;  // lang attribute -> text
};

}  // namespace lm

#endif  // LOCALEMGR_CONFIG_SHORT_CODES_H
