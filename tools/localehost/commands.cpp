// localehost's commands that only read: info, list, get and plural.
#include "commands.h"

#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/common/tool_support.h"

namespace localehost {

using toolsupport::JsonQuoted;
using toolsupport::Printable;

// Turns a loaded plug-in's answers into text or JSON for the commands that read, and holds the
// error writer they share. Each command takes what it needs from session.locale, writes one of two
// layouts to the caller's stream as options.json says, and returns the exit status. Fail writes
// straight to the standard streams instead, so a command has to call it before any part of its
// answer is in `out`: the caller prints `out` whatever the status, and JSON output would otherwise
// hold an error object followed by half an answer. Warnings go to standard error, which keeps
// standard output to the answer alone.
int Fail(const Options& options, int status, const std::string& message) {
  if (options.json) {
    std::cout << "{\"error\": " << JsonQuoted(message) << "}\n";
  } else {
    std::cerr << "localehost: " << Printable(message) << "\n";
  }
  return status;
}

int RunInfo(const Session& session, std::ostream& out) {
  const localemgr::Language current = session.locale.Current();
  const std::string& customize = session.options.customize;
  // Built from the command line rather than asked of the plug-in: --customize NAME gives "_NAME".
  // Without a name it stays empty, which JSON shows as "" and text as (none).
  const std::string suffix = customize.empty() ? "" : "_" + customize;
  if (session.options.json) {
    out << "{\"language\": " << JsonQuoted(current.code)
        << ", \"name\": " << JsonQuoted(current.name)
        << ", \"layout\": " << JsonQuoted(current.rightToLeft ? "right-to-left" : "left-to-right")
        << ", \"customizeSuffix\": " << JsonQuoted(suffix) << "}\n";
  } else {
    out << "language:      " << Printable(current.code) << "\n"
        << "display name:  " << Printable(current.name) << "\n"
        << "layout:        " << (current.rightToLeft ? "right to left" : "left to right") << "\n"
        << "customisation: " << (suffix.empty() ? "(none)" : Printable(suffix)) << "\n";
  }
  return 0;
}

int RunList(const Session& session, std::ostream& out) {
  const std::vector<localemgr::Language> languages = session.locale.LanguageList();
  // Tested before the opening bracket is written, so that in JSON the error object is the whole
  // output.
  if (languages.empty()) return Fail(session.options, 1, "no language is available");
  // Compared with the codes byte for byte, hence the conversion to UTF-8; when no code is equal,
  // no entry is marked as current.
  const std::string current = localemgr::ToUtf8(session.locale.CurrentLanguage());
  const bool json = session.options.json;
  if (json) out << "[";
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const bool isCurrent = languages[i].code == current;
    if (json) {
      // The comma goes in front of an entry and is left out at index 0, so none trails before the
      // closing bracket.
      out << (i ? ", " : "") << "{\"name\": " << JsonQuoted(languages[i].name)
          << ", \"code\": " << JsonQuoted(languages[i].code)
          << ", \"current\": " << (isCurrent ? "true" : "false") << "}";
    } else {
      out << (isCurrent ? "* " : "  ") << Printable(languages[i].name) << "  ("
          << Printable(languages[i].code) << ")\n";
    }
  }
  if (json) out << "]\n";
  return 0;
}

int RunGet(const Session& session, std::ostream& out) {
  const Options& options = session.options;
  // words[0] is the command's own name. Run has already checked the number of words against
  // kCommands, so words[1] is present.
  const std::string& id = options.words[1];
  // An empty file name counts as no --file, and the module then answers. Parse refuses --file
  // along with --module, so a file only ever displaces the default module.
  const std::string text = options.file.empty() ? session.locale.Get(id, options.module)
                                                : session.locale.GetFromFile(id, options.file);
  if (options.json) {
    out << "{\"id\": " << JsonQuoted(id) << ", \"text\": " << JsonQuoted(text) << "}\n";
  } else {
    out << Printable(text, toolsupport::LineFeeds::kKept) << "\n";
  }
  // The service answers a missing id and an empty text alike, and so does this: an empty text
  // is an answer (a customisation may blank a label), so the status stays 0.
  if (text.empty()) {
    std::cerr << "localehost: " << Printable(id) << ": no text in "
              << (options.file.empty() ? "module " + Printable(options.module)
                                       : "file " + Printable(options.file))
              << " (the id is missing or its text is empty)\n";
  }
  return 0;
}

int RunPlural(const Session& session, std::ostream& out) {
  const Options& options = session.options;
  const std::string& id = options.words[1];
  const std::string& number = options.words[2];
  // Parse accepts --file whatever the command is, so the refusal has to be made here, as a usage
  // error.
  if (!options.file.empty()) return Fail(options, 2, "plural takes --module, not --file");
  const std::optional<localemgr::PluralOperands> operands =
      localemgr::PluralOperands::Decimal(number);
  // From here on `operands` holds a value, which the dereference below relies on.
  if (!operands) {
    return Fail(options, 2, "plural: " + number + " is not a number (such as 5 or 1.5)");
  }
  const localemgr::LocaleModule module = session.locale.Module(options.module);
  // Two questions about the same number: ChoosePlural tells its category and which id answered,
  // Plural gives the text with the number, as typed, in its placeholder. The two ids can differ in
  // category: if 1 falls under "one" but only ID:other has a text, the category is "one" and the
  // answering id is ID:other.
  const localemgr::PluralForm<char> form = module.ChoosePlural(id, *operands);
  const localemgr::FormatResult<char> filled = module.Plural(id, number);
  const std::string_view category = localemgr::PluralCategoryName(form.category);
  if (options.json) {
    out << "{\"id\": " << JsonQuoted(id) << ", \"number\": " << JsonQuoted(number)
        << ", \"category\": " << JsonQuoted(category) << ", \"answeredBy\": " << JsonQuoted(form.id)
        << ", \"text\": " << JsonQuoted(filled.text)
        << ", \"format\": " << JsonQuoted(localemgr::Describe(filled.status)) << "}\n";
  } else {
    out << "category:    " << category << "\n"
        << "answered by: " << (form.id.empty() ? "(none)" : Printable(form.id)) << "\n"
        << "text:        " << Printable(filled.text, toolsupport::LineFeeds::kKept) << "\n";
  }
  // As for get, an empty answer is an answer; so is a text whose placeholders do not fit.
  if (form.id.empty()) {
    // This case comes first because without an answering id there is no text whose placeholders
    // could be judged, so at most one warning appears.
    std::cerr << "localehost: " << Printable(id) << ": no text for " << category << " in module "
              << Printable(options.module) << " (no " << Printable(id) << ":" << category
              << ", :other or plain id, or their texts are empty)\n";
  } else if (!filled.ok()) {
    // Names the id that answered, not the one typed, since that is the entry whose placeholders
    // are at fault.
    std::cerr << "localehost: " << Printable(form.id) << ": " << localemgr::Describe(filled.status)
              << "\n";
  }
  return 0;
}

}  // namespace localehost
