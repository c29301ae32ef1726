// po_parts.h: what the PO reader (po.cpp) and writer (po_write.cpp) share: the customisation
// note and the strings of a PO file, unescaped, checked and shown in messages.
#ifndef LOCALEMGR_TOOLS_LANGCONV_PO_PARTS_H
#define LOCALEMGR_TOOLS_LANGCONV_PO_PARTS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "po.h"

namespace langconv::po_parts {

// The extracted comment of a customised entry: `customisation "NAME" of ID: shown instead...`.
inline constexpr char kCustomisationStart[] = "customisation \"";
inline constexpr char kCustomisationMiddle[] = "\" of ";
inline constexpr char kCustomisationEnd[] =
    ": shown instead of it while the host runs that customisation";

// The text of a PO comment line after its mark ("#", "#.", ...): one blank after the mark is
// the writer's, the rest is the comment's.
std::string CommentText(std::string_view afterMark);

// Undoes PoQuoted for the text between the quotes of one string; nullopt, with `problem`, when
// malformed or when an escape stands for more than one byte (msgfmt keeps its last byte).
std::optional<std::string> Unescape(std::string_view text, std::string& problem);

// `text` without the blanks (and a carriage return) around it.
std::string Trimmed(std::string_view text);

// A text from a PO file as messages show it: in PO notation, bytes that are not UTF-8 as octal
// escapes, so that the message itself stays UTF-8.
std::string Shown(std::string_view bytes);

// Whether a place (`#:`) names a string id rather than a file's place: no blank, '/' or '.',
// and no ":LINE" at its end. The writer gives each entry whose id is such a place that place
// first, since translate-toolkit's po2xliff keeps an entry's places and drops its msgctxt;
// the reader takes it back as the id of an entry without msgctxt (xliff2po writes the unit
// ids so) and leaves it out of the places of an entry whose msgctxt it repeats.
bool IsIdPlace(std::string_view place);
// The one place of `references` that names a string id, taken out of them; nothing when there
// is none or more than one.
std::optional<std::string> TakeIdPlace(std::vector<std::string>& references);

// msgctxt, msgid, msgid_plural, msgstr or msgstr[N].
bool IsKeyword(const std::string& keyword);

// One line of strings with perhaps a keyword before them: `keyword "a" "b"` or `"a"`. The
// strings go to `text`, one after the other; false, with `problem`, when the line is malformed.
bool ReadFieldLine(std::string_view line, std::string& keyword, std::string& text,
                   std::string& problem);

// Why a string of an entry cannot become a language file's text, if it cannot.
std::optional<std::string> TextProblem(const std::string& text);

}  // namespace langconv::po_parts

#endif  // LOCALEMGR_TOOLS_LANGCONV_PO_PARTS_H
