// translation_checks.h: what a translators' tool asks of one translated text against its
// English one, beside the placeholders (placeholders.h).
//
// Accelerators are written as in menus and dialogs: '&' before the character the Alt key
// chooses; "&&" is a literal ampersand. Blanks are spaces, tabs and line breaks.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_TRANSLATION_CHECKS_H
#define LOCALEMGR_TOOLS_LANGCHECK_TRANSLATION_CHECKS_H

#include <string>

#include "platform/wstring.h"

namespace langcheck {

// True when the English text marks an accelerator ('&' before a letter or digit) and the
// translation marks none ('&' before anything but a blank, another '&' or the end).
bool LostAccelerator(lm::WStringView english, lm::WStringView translation);

// How the blanks at the start and at the end of the translation differ from the English
// text's, as one phrase ("trailing blanks: none here, \" \" in English"); empty when they agree.
std::string BlankDifference(lm::WStringView english, lm::WStringView translation);

// True when the translation is the English text itself, and the text has words that ask for a
// translation: a text without letters (numbers, placeholders, punctuation) and a single word in
// capitals ("OK", "PDF", "LTR", taken as a name) are left alone.
bool SameAsEnglish(lm::WStringView english, lm::WStringView translation);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_TRANSLATION_CHECKS_H
