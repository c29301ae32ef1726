/*
 * Turns the language a translator's file names, or failing that its file name, into the tree's
 * language code: "_" and a short form. CodeOfCatalogue drives the rest: it reads the tree's short
 * forms, asks CodeOfLanguage, and falls back on CodeOfFileName. Names and short forms are compared
 * only after both went through Normalised, while the code returned keeps the short form's own
 * spelling.
 */
#include "language_tag.h"

#include <cctype>
#include <set>

#include "tools/common/tool_files.h"
#include "tree_paths.h"

namespace langconv {

namespace {

// Lower case, '_' as '-', a charset (".UTF-8") left off; a modifier ("@latin") is kept as a
// subtag, so that "sr@latin" matches only a short form that says it.
std::string Normalised(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // "de_DE.UTF-8" stops here as "de-de"; "sr.UTF-8@latin" goes on at the '@' and gives
    // "sr-latin". The break keeps name[i] below from reading past the end.
    if (c == '.') {
      while (i < name.size() && name[i] != '@') ++i;
      if (i == name.size()) break;
    }
    const char d = name[i];
    out +=
        d == '_' || d == '@' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(d)));
  }
  return out;
}

std::string LanguagePart(const std::string& tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

std::optional<std::string> CodeOfLanguage(const std::vector<ShortForm>& forms,
                                          std::string_view language, std::string& problem) {
  const std::string wanted = Normalised(language);
  if (wanted.empty()) {
    problem = "the Language field is empty";
    return std::nullopt;
  }
  std::set<std::string> sameLanguage;
  for (const ShortForm& form : forms) {
    if (form.shortForm.empty()) continue;
    const std::string tag = Normalised(form.shortForm);
    if (tag == wanted) return "_" + form.shortForm;
    // Only a bare language gathers candidates: "pt_BR" without a "pt-br" form gets no code here,
    // rather than that of "pt-pt".
    if (wanted.find('-') == std::string::npos && LanguagePart(tag) == wanted) {
      sameLanguage.insert(form.shortForm);
    }
  }
  if (sameLanguage.size() == 1) return "_" + *sameLanguage.begin();
  // "de" with "de-at" and "de-de" takes "de-de"; "en" with "en-gb" and "en-us" finds no "en-en"
  // and ends in the message that lists both.
  for (const std::string& shortForm : sameLanguage) {
    if (Normalised(shortForm) == wanted + "-" + wanted) return "_" + shortForm;
  }
  if (sameLanguage.empty()) {
    problem = "LangAreaForShort.xml gives no short form for the language " + Shown(language);
  } else {
    problem =
        "LangAreaForShort.xml gives the language " + Shown(language) + " several short forms (";
    for (const std::string& shortForm : sameLanguage) {
      problem += (shortForm == *sameLanguage.begin() ? "" : ", ") + shortForm;
    }
    problem += ")";
  }
  return std::nullopt;
}

std::optional<std::string> CodeOfFileName(std::string_view fileName, std::string_view module) {
  const std::size_t slash = fileName.find_last_of("/\\");
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || module.empty() || !fileName.starts_with(module)) {
    return std::nullopt;
  }
  // For "Foo_it-it.po" and the module "Foo" the last dot is at 9, so the 9 - 3 = 6 characters from
  // position 3 give "_it-it".
  const std::string code(fileName.substr(module.size(), dot - module.size()));
  if (LanguageCodeProblem(code)) return std::nullopt;
  return code;
}

std::optional<std::string> CodeOfCatalogue(const std::filesystem::path& root,
                                           const std::string& name, const std::string& module,
                                           const std::string& language, std::string& problem) {
  if (!language.empty()) {
    std::string bytes;
    const std::filesystem::path file = root / "LangAreaForShort.xml";
    if (const auto unread = toolsupport::ReadInputFile(file, bytes)) {
      problem = "names the language " + Shown(language) + ", and LangAreaForShort.xml " + *unread;
    } else if (auto code = CodeOfLanguage(ReadShortForms(std::move(bytes)), language, problem)) {
      return code;
    } else {
      problem = "names no language code: " + problem;
    }
  } else {
    problem = "names no language (X-Language-Code, Language): a template?";
  }
  // `problem` stays set even when the file name now gives a code, so a caller must test the
  // result, not the message.
  if (auto code = CodeOfFileName(name, module)) return code;
  return std::nullopt;
}

}  // namespace langconv
