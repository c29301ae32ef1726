// message_counts.h: how much of a module's file for a language is translated, counted once for
// every tool.
//
// The messages are those a translator gets in the language's PO file: each English id that is
// no plural form (customised ones too), each plural family as one message (gettext's forms,
// the categories integers have), and each category of the family that only fractions have as
// a message of its own. A message is translated when its item has a text, carries no
// untranslated mark and no suggestion, and was not made from another English text than the
// current one (model.h's ItemRecord); fuzzy when it has a suggestion or is such an outdated
// translation; untranslated otherwise. A family is translated when each of its forms is,
// untranslated when none is, fuzzy else (some forms missing, or one fuzzy). `langconv export`
// writes exactly those states, so that `msgfmt --statistics` on its PO file says the same.
#ifndef LOCALEMGR_TOOLS_SCAN_MESSAGE_COUNTS_H
#define LOCALEMGR_TOOLS_SCAN_MESSAGE_COUNTS_H

#include <cstddef>
#include <set>
#include <string>

#include "tools/scan/model.h"
#include "tools/scan/variants.h"

namespace scan {

enum class MessageState { kTranslated, kFuzzy, kUntranslated };

// The state of one item (null: missing) of `file` whose English text is `english`.
MessageState StateOf(const LanguageFile& file, const Item* item, WStringView english);

struct MessageCounts {
  std::size_t translated = 0;
  std::size_t fuzzy = 0;
  std::size_t untranslated = 0;
  std::size_t Total() const { return translated + fuzzy + untranslated; }
};

// "6 translated, 1 fuzzy, 3 untranslated of 10 messages", as every tool says it.
std::string Described(const MessageCounts& counts);

// The messages of `english` in `translation` (null or unusable: all untranslated), for the
// translation's language `code`; `customisations` names the variants' customisations
// (variants.h).
MessageCounts CountMessages(const LanguageFile& english, const LanguageFile* translation,
                            const std::string& code, const CustomisationSet& customisations);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_MESSAGE_COUNTS_H
