// The files themselves: names the service does not find, files it cannot use, encodings it
// ignores, items it passes over, and what is wrong with single items whatever the language
// (bytes that are not UTF-8, mixed printf forms, escapes kept as written, ids given twice).
#include <algorithm>

#include "check_context.h"
#include "resources/compiled_form.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

// The severity follows the module. A kFrame file in the wrong case drops out of the language list,
// so it is an error everywhere. A file of another module is still found on a case-insensitive file
// system, so it gets only a warning. CheckFile calls this before it looks at `usable`, so an
// unusable file has its name reported too.
void CheckName(CheckContext& context, const Module& module, const LanguageFile& file) {
  if (file.exactName) return;
  if (module.name == kFrame) {
    context.Add(Severity::kError, "letter-case", &file,
                "the language list leaves this file out: its name must begin with "
                "\"XFramePlugin\" exactly");
  } else {
    context.Add(Severity::kWarning, "letter-case", &file,
                "the service looks for " + module.name + file.code +
                    ".lang exactly: only a case-insensitive file system (Windows) finds this "
                    "file");
  }
}

// A compiled form beside the file that the library passes over: it reads the XML instead, at
// the cost the form was made to save, until the form is made again.
void CheckCompiledForm(CheckContext& context, const LanguageFile& file) {
  // The two out parameters split the outcome: `verdict` counts only when the call returns true,
  // `error` only when it returns false.
  lm::CompiledVerdict verdict = lm::CompiledVerdict::kMatches;
  lm::platform::Error error;
  if (!lm::CheckCompiledForm(file.path, verdict, error)) {
    if (error.kind == lm::platform::Error::Kind::kNotFound) return;  // none, as most files
    context.Add(Severity::kWarning, "compiled-form", &file,
                "its compiled form " + file.fileName + Utf8(lm::kCompiledFormExtension) +
                    " cannot be read (" + lm::platform::Describe(error) +
                    "): the service reads this file's XML");
    return;
  }
  // A form that was read but does not match is a different case from one that could not be read:
  // here the verdict, not a platform error, gives the reason in the message.
  if (verdict == lm::CompiledVerdict::kMatches) return;
  context.Add(Severity::kWarning, "compiled-form", &file,
              "its compiled form " + file.fileName + Utf8(lm::kCompiledFormExtension) + " is " +
                  lm::Describe(verdict) +
                  ": the service reads this file's XML instead until `langconv compile` makes "
                  "the form again");
}

// A file that declares no encoding gets no finding, since there is then nothing that the reading
// as UTF-8 would override.
void CheckEncoding(CheckContext& context, const LanguageFile& file) {
  if (file.declaredEncoding.empty()) return;
  std::string folded = file.declaredEncoding;
  // Folds the ASCII letters by hand, so the result does not hang on the C locale and bytes above
  // 0x7F pass through unchanged: "UTF-8" becomes "utf-8", which the comparison below accepts along
  // with "utf8". The message still quotes the name as the file spells it.
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  if (folded != "utf-8" && folded != "utf8") {
    context.Add(Severity::kWarning, "encoding-ignored", &file,
                "the declared encoding " + Quoted(file.declaredEncoding) +
                    " is ignored: the file is read as UTF-8",
                1, 1);
  }
}

// The three checks are independent and none returns early, so one item can draw up to three
// findings.
void CheckItem(CheckContext& context, const LanguageFile& file, const Item& item) {
  if (!item.validUtf8) {
    context.AddForItem(Severity::kWarning, "invalid-utf8", file, item,
                       "not valid UTF-8: the service shows replacement characters");
  }
  // A text such as "%1$s of %d" is the case meant. The returned string is both the test and the
  // detail shown: empty means no mix.
  if (const std::string mixed = MixedPrintfForms(item.text); !mixed.empty()) {
    context.AddForItem(Severity::kWarning, "placeholder-mix", file, item,
                       "numbered and plain printf conversions in one text (" + mixed +
                           "): printf cannot tell which argument each one reads; number them "
                           "all");
  }
  const std::vector<std::string>& escapes = file.LiteralEscapesOf(item);
  if (!escapes.empty()) {
    context.AddForItem(Severity::kWarning, "literal-escape", file, item,
                       "kept as written (only \\n \\r \\t \\v are escapes): " + Joined(escapes));
  }
}

// Groups the items by id and reports each repeated id once, however often it is given. The map
// holds pointers into `file.items`, so that container must not change while the map is in use.
void CheckDuplicates(CheckContext& context, const LanguageFile& file) {
  std::map<WStringView, std::vector<const Item*>> byId;
  for (const Item& item : file.items) byId[item.id].push_back(&item);
  for (const auto& [id, items] : byId) {
    if (items.size() < 2) continue;
    std::vector<std::string> lines;
    for (const Item* item : items) lines.push_back(std::to_string(item->line));
    context.AddForItem(Severity::kWarning, "duplicate-id", file, *items.back(),
                       "given " + std::to_string(items.size()) + " times (lines " + Joined(lines) +
                           "); line " + lines.back() + " wins: " + Shortened(items.back()->text));
  }
}

void CheckFile(CheckContext& context, const Module& module, const LanguageFile& file) {
  CheckName(context, module, file);
  CheckCompiledForm(context, file);
  // The checks below read the parsed content, so an unusable file stops here with one error. The
  // English file's message leaves out the fallback sentence because that file is itself the
  // fallback.
  if (!file.usable) {
    context.Add(Severity::kError, file.problemKind, &file,
                "the service cannot use this file: it " + file.problem +
                    (file.code == kEnglish ? "" : "; the module answers from its English file"),
                file.problemAt.line, file.problemAt.column);
    return;
  }
  CheckEncoding(context, file);
  // Malformed XML is an error but does not end the checks: the items could still be read, so they
  // are examined below as in any other file.
  if (!file.malformed.empty()) {
    context.Add(Severity::kError, "malformed-xml", &file,
                "is no well-formed XML: " + file.malformed +
                    "; the service reads it all the same, but translation tools and XML "
                    "editors refuse the file",
                file.malformedAt.line, file.malformedAt.column);
  }
  // Only positions are kept for these items, so the findings carry a line and column but no id.
  for (const Position& at : file.outsideItems) {
    context.Add(Severity::kWarning, "outside-module", &file,
                "this item is not a child of a <module> directly under <zeltdoc>: the service "
                "ignores it",
                at.line, at.column);
  }
  for (const Item& item : file.items) CheckItem(context, file, item);
  CheckDuplicates(context, file);
}

}  // namespace

void CheckFiles(CheckContext& context, const Module& module) {
  for (const LanguageFile& file : module.files) CheckFile(context, module, file);
}

}  // namespace langcheck
