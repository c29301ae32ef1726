// localehost switch: to the language a code or name selects, and the report of what happened.
#include <algorithm>
#include <iostream>
#include <vector>

#include "commands.h"
#include "support/constants.h"
#include "support/profile.h"
#include "tools/common/tool_support.h"

namespace localehost {

namespace {

using localemgr::Language;
using toolsupport::JsonQuoted;
using toolsupport::Printable;

// At most this many languages are named in a message about an unknown name (the rest are
// counted): an install tree may have dozens.
constexpr std::size_t kNamedLanguages = 10;

// A language as the list shows it: "Deutsch  (_de-de)".
std::string Shown(const Language& language) {
  return Printable(language.name) +
         (language.code.empty() ? "" : "  (" + Printable(language.code) + ")");
}

std::string JsonLanguages(const std::vector<Language>& languages,
                          const std::vector<std::size_t>& which) {
  std::string out = "[";
  for (const std::size_t i : which) {
    out += (out.size() > 1 ? ", " : "") + std::string("{\"name\": ") +
           JsonQuoted(languages[i].name) + ", \"code\": " + JsonQuoted(languages[i].code) + "}";
  }
  return out + "]";
}

// A name that fits several languages: the error names them, one per line.
int FailAmbiguous(const Options& options, const std::vector<Language>& languages,
                  const localemgr::LanguageChoice& choice) {
  const std::string message = "\"" + options.words[1] + "\" fits more than one language";
  if (options.json) {
    std::cout << "{\"error\": " << JsonQuoted(message)
              << ", \"candidates\": " << JsonLanguages(languages, choice.matches) << "}\n";
  } else {
    std::cerr << "localehost: " << Printable(message) << "; give one of them exactly:\n";
    for (const std::size_t i : choice.matches) std::cerr << "  " << Shown(languages[i]) << "\n";
  }
  return 1;
}

// A name that fits none: the error names the close ones first, then the others, one per line
// and kNamedLanguages at most (in JSON all of them).
int FailUnknown(const Options& options, const std::vector<Language>& languages,
                const localemgr::LanguageChoice& choice) {
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (std::find(choice.close.begin(), choice.close.end(), i) == choice.close.end()) {
      others.push_back(i);
    }
  }
  const std::string message = "unknown language \"" + options.words[1] + "\"";
  if (options.json) {
    std::cout << "{\"error\": " << JsonQuoted(message)
              << ", \"closeMatches\": " << JsonLanguages(languages, choice.close)
              << ", \"otherLanguages\": " << JsonLanguages(languages, others) << "}\n";
    return 1;
  }
  std::cerr << "localehost: " << Printable(message)
            << (languages.empty() ? " (no language is available)\n" : "\n");
  std::size_t named = 0;
  const auto name = [&](const char* heading, const std::vector<std::size_t>& which) {
    for (std::size_t k = 0; k < which.size() && named < kNamedLanguages; ++k, ++named) {
      if (k == 0) std::cerr << heading << "\n";
      std::cerr << "  " << Shown(languages[which[k]]) << "\n";
    }
  };
  name("close matches:", choice.close);
  name(choice.close.empty() ? "languages:" : "other languages:", others);
  if (named < languages.size()) {
    std::cerr << "  and " << languages.size() - named
              << " more (localehost list shows every language)\n";
  }
  return 1;
}

// The current language: not switched again, so no notification, RunInfo.ini left as it is.
int ReportAlreadyCurrent(const Options& options, const Language& chosen, const std::string& code,
                         std::ostream& out) {
  if (options.json) {
    out << "{\"switched\": false, \"alreadyCurrent\": true, \"language\": " << JsonQuoted(code)
        << ", \"name\": " << JsonQuoted(chosen.name) << ", \"notifications\": []}\n";
  } else {
    out << "already current: " << Printable(chosen.name)
        << (chosen.code.empty() ? "" : " (" + Printable(chosen.code) + ")")
        << "; nothing was switched\n";
  }
  return 0;
}

// The language RunInfo.ini names now, read as the next start will read it.
std::string StoredLanguage() {
#if defined(_WIN32)
  // Windows keeps profile files in a cache of the process, where a write that never reached
  // the file still shows; dropping it lets the read see the file, as the next start will.
  const std::wstring profile = (localemgr::ExecutableDirectory() / "RunInfo.ini").wstring();
  ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, profile.c_str());
#endif
  return localemgr::ToUtf8(
      lm::ReadProfileString(lm::kLanguageSection, lm::kActiveKey, lm::kRunInfoFile));
}

// What a switch did: switched now or stored for the next start, and whether RunInfo.ini kept
// the choice.
int ReportSwitch(const Session& session, const Language& chosen, const std::string& before,
                 bool deferred, std::ostream& out) {
  const std::string after = localemgr::ToUtf8(session.locale.CurrentLanguage());
  // An immediate switch counts as done even when RunInfo.ini could not be written (a read-only
  // install folder, say): read the choice back, as the next start will. (A deferred switch that
  // is not stored fails in the library itself.)
  const std::string stored = StoredLanguage();
  const bool kept = deferred || stored == after;
  const std::string lost =
      "the choice was not stored: RunInfo.ini " +
      (stored.empty() ? std::string("holds no language") : "still names " + stored) +
      ", so the next start will not use " + chosen.name + " (can the install folder be written?)";
  if (session.options.json) {
    out << "{\"switched\": true, \"alreadyCurrent\": false, \"from\": " << JsonQuoted(before)
        << ", \"language\": " << JsonQuoted(after)
        << ", \"deferred\": " << (deferred ? "true" : "false")
        << ", \"stored\": " << (kept ? "true" : "false");
    if (!kept) out << ", \"error\": " << JsonQuoted(lost);
    out << ", \"notifications\": " << Notifications(session.notifier, true) << "}\n";
  } else {
    out << (deferred ? "stored " + Printable(chosen.name) + ": it takes effect at the next start\n"
                     : "switched from " + Printable(before) + " to " + Printable(after) + "\n")
        << Notifications(session.notifier, false);
    if (!kept) std::cerr << "localehost: " << Printable(lost) << "\n";
  }
  return kept ? 0 : 1;
}

}  // namespace

int RunSwitch(const Session& session, std::ostream& out) {
  localemgr::Locale& locale = session.locale;
  const std::vector<Language> languages = locale.LanguageList();
  const localemgr::LanguageChoice choice =
      localemgr::ChooseLanguage(languages, session.options.words[1]);
  if (choice.matches.size() > 1) return FailAmbiguous(session.options, languages, choice);
  if (choice.matches.empty()) return FailUnknown(session.options, languages, choice);
  const Language& chosen = languages[choice.matches.front()];
  const std::string before = localemgr::ToUtf8(locale.CurrentLanguage());
  const localemgr::SwitchOutcome outcome = locale.Switch(chosen);
  switch (outcome.status) {
    case localemgr::SwitchStatus::kAlreadyCurrent:
      return ReportAlreadyCurrent(session.options, chosen, before, out);
    case localemgr::SwitchStatus::kRefused:
      return Fail(session.options, 1, "the switch failed: " + outcome.reason);
    case localemgr::SwitchStatus::kSwitched:
    case localemgr::SwitchStatus::kDeferred:
      break;
  }
  return ReportSwitch(session, chosen, before, outcome.status == localemgr::SwitchStatus::kDeferred,
                      out);
}

}  // namespace localehost
