// localehost: a command-line host for the locale manager plug-in. It loads LocaleMgrPlugin
// from its own install tree (Plugins/LocaleMgrPlugin/ beside the executable), gives it a host
// framework with a multi-device manager and a notification service that reports what it
// receives, and answers one command:
//
//   localehost [--device NAME] [--customize NAME] [--json] COMMAND
//     info                          current language, display name, layout, customisation
//     list                          the languages a user can choose, the current one marked
//     get ID [--module M|--file F]  one string (module XFramePlugin unless given)
//     switch LANGUAGE               switch to the language with this code or display name
//
// `switch` takes a code (_de-de, or de-de) or a display name, compared first exactly, then
// folded: letter case and full-width forms do not count (see AppendFolded). A name that fits
// several languages, or none, names the candidates (the close ones first) and switches to none; the
// current language is left alone, without a switch or a notification.
//
// Texts are shown inert: a control character of a language file, a file name or an argument
// appears as an escape (\n, \x1b, \u009b), and JSON output is always valid UTF-8. Only the text
// that `get` prints keeps its line feeds as line breaks (a literal backslash-n of the text
// still shows as \n, so the two stay apart).
//
// Exit status: 0 done (also "already current", and a `get` whose answer is empty, which is
// warned about on standard error), 1 the plug-in could not answer (no library, failed start,
// unknown or ambiguous language, failed switch, a choice that RunInfo.ini did not keep) or the
// answer could not be written, 2 usage error or exhausted memory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrHost.hpp"
#include "support/constants.h"
#include "support/profile.h"
#include "tools/common/tool_support.h"

namespace fs = std::filesystem;
using localemgr::FromUtf8;
using localemgr::Text;
using localemgr::ToUtf8;

namespace {

using toolsupport::Printable;

// ---- The host framework -------------------------------------------------------------------

class DeviceManager final : public localemgr::MultiDeviceMgrBase {
 public:
  std::string device, customize;
  const char* GetDeviceName() override { return device.c_str(); }
  const char* GetCustomizeName() override { return customize.c_str(); }
};

// Keeps every notification for the report of the command.
class Notifier final : public localemgr::NotifyServiceBase {
 public:
  struct Call {
    std::string slot, topic;
    int32_t values[4];
  };
  std::vector<Call> calls;

  bool NotifyTopic(const char* topic, int32_t code, int32_t p1, int32_t p2) override {
    calls.push_back({"NotifyTopic", topic ? topic : "", {code, p1, p2, 0}});
    return true;
  }
  bool NotifyTopicEx(const char* topic, int32_t code, int32_t p1, int32_t p2) override {
    calls.push_back({"NotifyTopicEx", topic ? topic : "", {code, p1, p2, 0}});
    return true;
  }
  bool NotifyAll(int32_t kind, int32_t p1, int32_t p2, int32_t p3) override {
    calls.push_back({"NotifyAll", "", {kind, p1, p2, p3}});
    return true;
  }
};

class Framework final : public localemgr::HostFrameworkBase {
 public:
  DeviceManager devices;
  Notifier notifier;
  ILocaleMgrService* locale = nullptr;  // the plug-in's own service, handed back to it

  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    const std::string wanted = guid != nullptr ? guid : "";
    IBaseInterface* found = nullptr;
    if (wanted == localemgr::kMultiDeviceMgrGuid && id == localemgr::kMultiDeviceMgrServiceId) {
      found = &devices;
    } else if (wanted == localemgr::kNotifyServiceGuid && id == localemgr::kNotifyServiceId) {
      found = &notifier;
    } else if (wanted == localemgr::kPluginGuid && id == localemgr::kLocaleMgrServiceId) {
      found = locale;
    }
    if (found == nullptr) return false;
    *out = found;
    return true;
  }
};

// ---- Command line -------------------------------------------------------------------------

#ifndef LOCALEMGR_VERSION
#error "LOCALEMGR_VERSION (the project's version) is set by the build"
#endif

struct Options {
  std::string device, customize, module = "XFramePlugin", file;
  bool json = false, help = false, version = false, moduleGiven = false;
  std::vector<std::string> words;  // the command and its arguments
};

const char kUsage[] =
    "usage: localehost [OPTION...] COMMAND [ARGUMENT]\n"
    "\n"
    "Brings up the locale manager plug-in of the install tree this program lies\n"
    "in, as a host would, and answers one command.\n"
    "\n"
    "commands:\n"
    "  info             the current language: code, display name, layout direction\n"
    "                   and the customisation suffix\n"
    "  list             the languages a user can choose, with their codes (* marks\n"
    "                   the current one)\n"
    "  get ID           the text of string ID in the current language, from module\n"
    "                   XFramePlugin unless --module or --file says otherwise. A\n"
    "                   line feed of the text is shown as a line break, any other\n"
    "                   control character as an escape (\\t, \\x1b); a backslash of\n"
    "                   the text stays as it is, so a literal \\n shows as \\n. An\n"
    "                   empty answer (the id is missing or its text is empty: the\n"
    "                   plug-in answers both alike) prints an empty line and a\n"
    "                   warning on standard error, and still exits 0.\n"
    "  switch LANGUAGE  switch to a language given by its code (_de-de or de-de)\n"
    "                   or its display name (Deutsch). Letter case and full-width\n"
    "                   forms do not matter (deutsch, DEUTSCH and full-width\n"
    "                   letters all name Deutsch); an exact name always wins. A\n"
    "                   name that fits several languages lists them, one that fits\n"
    "                   none lists the close ones first; either switches to none.\n"
    "                   The current language answers \"already current\": nothing\n"
    "                   is stored or notified.\n"
    "\n"
    "options:\n"
    "  --module NAME     get: the module whose language files answer (default\n"
    "                    XFramePlugin)\n"
    "  --file PATH       get: this language file answers, instead of a module's\n"
    "  --device NAME     the device name the host reports to the plug-in (the\n"
    "                    <device> sections of LocaleMgrConfig.xml)\n"
    "  --customize NAME  the customisation name: strings IDS_X_NAME override\n"
    "                    IDS_X, and the <customize> sections of LocaleMgrConfig.xml\n"
    "                    apply\n"
    "  --json            answer in JSON, for scripts: texts exact, errors as\n"
    "                    {\"error\": ...}\n"
    "  -h, --help        this text\n"
    "  --version         the version of localehost\n"
    "  --                what follows is the command and its argument, even when\n"
    "                    it starts with -\n"
    "\n"
    "Exit status: 0 done, 1 the plug-in could not answer (no library, failed\n"
    "start, unknown or ambiguous language, failed switch, a choice that RunInfo.ini\n"
    "did not keep) or the answer could not be written, 2 usage error or exhausted\n"
    "memory.\n"
    "\n"
    "The plug-in is loaded from Plugins/LocaleMgrPlugin/ beside this program, and\n"
    "every file it reads lies beside this program too.\n";

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--device") {
      if (!value(options.device)) return std::nullopt;
    } else if (arg == "--customize") {
      if (!value(options.customize)) return std::nullopt;
    } else if (arg == "--module") {
      if (!value(options.module)) return std::nullopt;
      options.moduleGiven = true;
    } else if (arg == "--file") {
      if (!value(options.file)) return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (options.moduleGiven && !options.file.empty()) {
    error = "give --module or --file, not both";
    return std::nullopt;
  }
  return options;
}

fs::path ExecutableDirectory() {
#if defined(_WIN32)
  std::wstring buffer(32768, L'\0');
  buffer.resize(::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())));
  return fs::path(buffer).parent_path();
#else
  return fs::read_symlink("/proc/self/exe").parent_path();
#endif
}

fs::path PluginPath() {
#if defined(_WIN32)
  const char* name = "LocaleMgrPlugin.dll";
#else
  const char* name = "LocaleMgrPlugin.so";
#endif
  return ExecutableDirectory() / "Plugins" / "LocaleMgrPlugin" / name;
}

// ---- Languages and the names people type for them -----------------------------------------

struct Language {
  Text name;         // the display name: what the list shows and SetCurrentLanguage takes
  std::string code;  // "_de-de"; empty when no XFramePlugin file gives the name
};

// The languages a user can choose, in the list's order, with their codes. The service lists
// display names only; the codes are learnt as any host can learn them: each "XFramePlugin"
// language file asked for its display name through the service (when two files give one name,
// the one found last counts, as in the service's own list).
std::vector<Language> AvailableLanguages(const localemgr::LocaleService& locale) {
  std::map<Text, std::string> codes;
  const fs::path directory = ExecutableDirectory() / "Plugins" / "XFramePlugin";
  std::error_code ignored;
  const std::string prefix = "XFramePlugin";
  for (const auto& entry : fs::directory_iterator(directory, ignored)) {
    const std::u8string raw = entry.path().filename().u8string();
    const std::string name(raw.begin(), raw.end());
    if (name.size() <= prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 5, 5, ".lang") != 0) {
      continue;
    }
    const std::u8string full = entry.path().u8string();
    const Text display = locale.StringFromFile(Text(lm::kLanguageNameId),
                                               FromUtf8(std::string(full.begin(), full.end())));
    if (!display.empty()) {
      codes[display] = name.substr(prefix.size(), name.size() - prefix.size() - 5);
    }
  }
  std::vector<Language> languages;
  for (Text& name : locale.Languages()) {
    const auto code = codes.find(name);
    languages.push_back({std::move(name), code != codes.end() ? code->second : ""});
  }
  return languages;
}

// One character with its letter case and width folded away, in the manner of Unicode's NFKC
// case folding but table-free, so that it answers alike on every platform (Windows has no ICU):
// the full-width ASCII forms U+FF01-U+FF5E become ASCII, the ideographic space U+3000 and the
// no-break space become a space, and capital letters become small in the scripts of the
// languages people name: Latin (ASCII, Latin-1, Extended-A, the Romanian letters of
// Extended-B, Extended Additional with Vietnamese), Greek (with tonos; final sigma as sigma),
// Cyrillic and Armenian. The sharp s folds to "ss" as in full case folding; the Turkish dotted
// capital I and the letters of other scripts stay as they are, and nothing is composed: a name
// typed with combining accents is matched only as a close match.
void AppendFolded(char32_t c, std::u32string& out) {
  const auto pairFrom = [c](char32_t first, char32_t last) {
    // A block of capital and small letters in turn, the capital at `first`'s parity.
    return c >= first && c <= last && (c - first) % 2 == 0;
  };
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII forms
  if (c == 0x3000 || c == 0xA0) c = ' ';
  if (c == 0xDF || c == 0x1E9E) {
    out += U"ss";
    return;
  }
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
    c += 0x20;
  } else if (c >= 0x400 && c <= 0x40F) {
    c += 0x50;
  } else if (c >= 0x531 && c <= 0x556) {
    c += 0x30;
  } else if (pairFrom(0x100, 0x12F) || pairFrom(0x132, 0x137) || pairFrom(0x139, 0x148) ||
             pairFrom(0x14A, 0x177) || pairFrom(0x179, 0x17E) || pairFrom(0x200, 0x21F) ||
             pairFrom(0x222, 0x233) || pairFrom(0x460, 0x481) || pairFrom(0x48A, 0x4BF) ||
             pairFrom(0x4C1, 0x4CE) || pairFrom(0x4D0, 0x52F) || pairFrom(0x1E00, 0x1E95) ||
             pairFrom(0x1EA0, 0x1EFF)) {
    c += 1;
  } else if (c == 0x386) {
    c = 0x3AC;
  } else if (c >= 0x388 && c <= 0x38A) {
    c += 0x25;
  } else if (c == 0x38C) {
    c = 0x3CC;
  } else if (c == 0x38E || c == 0x38F) {
    c += 0x3F;
  } else if (c == 0x3C2) {
    c = 0x3C3;
  } else if (c == 0xB5) {
    c = 0x3BC;
  } else if (c == 0x178) {
    c = 0xFF;
  } else if (c == 0x17F) {
    c = 's';
  } else if (c == 0x4C0) {
    c = 0x4CF;
  }
  out += c;
}

// UTF-8 text folded character by character (AppendFolded). A byte that is not UTF-8 stays a
// value no folded display name holds.
std::u32string Folded(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) AppendFolded(localemgr::DecodeUtf8(text, at), out);
  return out;
}

// The Levenshtein distance: insertions, deletions and replacements of characters.
std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// What a typed language name or code selects among `languages` (indexes into it).
struct Choice {
  std::vector<std::size_t> matches;  // one: the language; more: the name is ambiguous
  std::vector<std::size_t> close;    // when nothing matches: the close ones, closest first
};

Choice Choose(const std::vector<Language>& languages, const std::string& typed) {
  // The codes a language answers to: its code, and its code without the "_".
  const auto codes = [](const Language& language) {
    std::vector<std::string> all;
    if (!language.code.empty()) all.push_back(language.code);
    if (language.code.size() > 1 && language.code[0] == '_') all.push_back(language.code.substr(1));
    return all;
  };
  const auto keys = [&codes](const Language& language) {
    std::vector<std::string> all = codes(language);
    all.insert(all.begin(), ToUtf8(language.name));
    return all;
  };
  // An exact name first, then an exact code: each names one language.
  Choice choice;
  for (std::size_t i = 0; i < languages.size() && choice.matches.empty(); ++i) {
    if (ToUtf8(languages[i].name) == typed) choice.matches.push_back(i);
  }
  for (std::size_t i = 0; i < languages.size() && choice.matches.empty(); ++i) {
    const auto all = codes(languages[i]);
    if (std::find(all.begin(), all.end(), typed) != all.end()) choice.matches.push_back(i);
  }
  if (!choice.matches.empty()) return choice;

  // Close: what was typed begins the name or code, shares its first three characters with it,
  // or is one slip in three characters away from it. The longest shared beginning comes first
  // ("english (uk)": English (United Kingdom) before English), then the fewest slips, then the
  // list's order.
  struct Closeness {
    std::size_t shared = 0, distance = std::u32string::npos;
    bool operator<(const Closeness& other) const {
      return shared != other.shared ? shared > other.shared : distance < other.distance;
    }
  };
  const std::u32string folded = Folded(typed);
  const std::size_t slips = std::max<std::size_t>(1, folded.size() / 3);
  std::vector<std::pair<Closeness, std::size_t>> ranked;  // and the index
  for (std::size_t i = 0; i < languages.size(); ++i) {
    std::optional<Closeness> best;
    for (const auto& key : keys(languages[i])) {
      const std::u32string other = Folded(key);
      if (other == folded) {
        choice.matches.push_back(i);
        break;
      }
      const Closeness closeness{
          static_cast<std::size_t>(
              std::mismatch(folded.begin(), folded.end(), other.begin(), other.end()).first -
              folded.begin()),
          EditDistance(folded, other)};
      const bool close = (!folded.empty() && closeness.shared == folded.size()) ||
                         closeness.shared >= 3 || closeness.distance <= slips;
      if (close && (!best || closeness < *best)) best = closeness;
    }
    if (best) ranked.push_back({*best, i});
  }
  if (!choice.matches.empty()) return choice;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : ranked) choice.close.push_back(entry.second);
  return choice;
}

// A language as the list shows it: "Deutsch  (_de-de)".
std::string Shown(const Language& language) {
  return Printable(ToUtf8(language.name)) +
         (language.code.empty() ? "" : "  (" + Printable(language.code) + ")");
}

std::string JsonLanguages(const std::vector<Language>& languages,
                          const std::vector<std::size_t>& which) {
  std::string out = "[";
  for (const std::size_t i : which) {
    out += (out.size() > 1 ? ", " : "") + std::string("{\"name\": ") +
           toolsupport::JsonQuoted(ToUtf8(languages[i].name)) +
           ", \"code\": " + toolsupport::JsonQuoted(languages[i].code) + "}";
  }
  return out + "]";
}

// At most this many languages are named in a message about an unknown name (the rest are
// counted): an install tree may have dozens.
constexpr std::size_t kNamedLanguages = 10;

// ---- Commands -----------------------------------------------------------------------------

int Fail(const Options& options, int status, const std::string& message) {
  if (options.json) {
    std::cout << "{\"error\": " << toolsupport::JsonQuoted(message) << "}\n";
  } else {
    std::cerr << "localehost: " << Printable(message) << "\n";
  }
  return status;
}

// A name that fits several languages, or none: the error names the candidates, one per line
// (in JSON all of them, as lists of names and codes).
int FailChoice(const Options& options, const std::vector<Language>& languages,
               const Choice& choice) {
  const std::string& typed = options.words[1];
  if (choice.matches.size() > 1) {
    const std::string message = "\"" + typed + "\" fits more than one language";
    if (options.json) {
      std::cout << "{\"error\": " << toolsupport::JsonQuoted(message)
                << ", \"candidates\": " << JsonLanguages(languages, choice.matches) << "}\n";
    } else {
      std::cerr << "localehost: " << Printable(message) << "; give one of them exactly:\n";
      for (const std::size_t i : choice.matches) std::cerr << "  " << Shown(languages[i]) << "\n";
    }
    return 1;
  }
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (std::find(choice.close.begin(), choice.close.end(), i) == choice.close.end()) {
      others.push_back(i);
    }
  }
  const std::string message = "unknown language \"" + typed + "\"";
  if (options.json) {
    std::cout << "{\"error\": " << toolsupport::JsonQuoted(message)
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

std::string Notifications(const Notifier& notifier, bool json) {
  std::ostringstream out;
  if (json) {
    out << "[";
    for (std::size_t i = 0; i < notifier.calls.size(); ++i) {
      const auto& c = notifier.calls[i];
      out << (i ? ", " : "") << "{\"call\": " << toolsupport::JsonQuoted(c.slot);
      if (!c.topic.empty()) out << ", \"topic\": " << toolsupport::JsonQuoted(c.topic);
      out << ", \"values\": [" << c.values[0] << ", " << c.values[1] << ", " << c.values[2];
      if (c.slot == "NotifyAll") out << ", " << c.values[3];
      out << "]}";
    }
    out << "]";
  } else {
    for (const auto& c : notifier.calls) {
      out << "  notification: " << c.slot << "(";
      if (!c.topic.empty()) out << c.topic << ", ";
      out << c.values[0] << ", " << c.values[1] << ", " << c.values[2];
      if (c.slot == "NotifyAll") out << ", " << c.values[3];
      out << ")\n";
    }
  }
  return out.str();
}

int Run(const Options& options) {
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.version) {
    std::cout << "localehost " LOCALEMGR_VERSION "\n";
    return 0;
  }
  if (options.words.empty()) return Fail(options, 2, "no command given (try --help)");
  const std::string& command = options.words[0];
  const std::size_t wanted = command == "get" || command == "switch" ? 2 : 1;
  if (command != "info" && command != "list" && command != "get" && command != "switch") {
    return Fail(options, 2, "unknown command " + command + " (try --help)");
  }
  if (options.words.size() != wanted) {
    return Fail(options, 2, command + (wanted == 2 ? " takes one argument" : " takes no argument"));
  }

  Framework framework;
  framework.devices.device = options.device;
  framework.devices.customize = options.customize;

  std::string error;
  localemgr::PluginLibrary library;
  const fs::path pluginPath = PluginPath();
  if (!fs::exists(pluginPath)) {
    return Fail(options, 1, "no plug-in library at " + pluginPath.string());
  }
#if defined(_WIN32)
  const bool loaded = library.Load(pluginPath.wstring(), error);
#else
  const bool loaded = library.Load(pluginPath.string(), error);
#endif
  if (!loaded) return Fail(options, 1, error);
  localemgr::PluginHandle plugin;
  if (!plugin.Start(library, &framework, error)) return Fail(options, 1, error);
  const localemgr::LocaleService locale = plugin.Service();
  framework.locale = locale.Raw();

  std::ostringstream out;
  int status = 0;
  if (command == "info") {
    const std::string code = ToUtf8(locale.CurrentLanguage());
    const std::string name = ToUtf8(locale.LanguageName());
    const bool rtl = locale.IsRightToLeft();
    const std::string suffix = options.customize.empty() ? "" : "_" + options.customize;
    if (options.json) {
      out << "{\"language\": " << toolsupport::JsonQuoted(code)
          << ", \"name\": " << toolsupport::JsonQuoted(name)
          << ", \"layout\": " << toolsupport::JsonQuoted(rtl ? "right-to-left" : "left-to-right")
          << ", \"customizeSuffix\": " << toolsupport::JsonQuoted(suffix) << "}\n";
    } else {
      out << "language:      " << Printable(code) << "\n"
          << "display name:  " << Printable(name) << "\n"
          << "layout:        " << (rtl ? "right to left" : "left to right") << "\n"
          << "customisation: " << (suffix.empty() ? "(none)" : Printable(suffix)) << "\n";
    }
  } else if (command == "list") {
    const std::vector<Language> languages = AvailableLanguages(locale);
    if (languages.empty()) return Fail(options, 1, "no language is available");
    const std::string current = ToUtf8(locale.CurrentLanguage());
    if (options.json) out << "[";
    for (std::size_t i = 0; i < languages.size(); ++i) {
      const bool isCurrent = languages[i].code == current;
      if (options.json) {
        out << (i ? ", " : "")
            << "{\"name\": " << toolsupport::JsonQuoted(ToUtf8(languages[i].name))
            << ", \"code\": " << toolsupport::JsonQuoted(languages[i].code)
            << ", \"current\": " << (isCurrent ? "true" : "false") << "}";
      } else {
        out << (isCurrent ? "* " : "  ") << Printable(ToUtf8(languages[i].name)) << "  ("
            << Printable(languages[i].code) << ")\n";
      }
    }
    if (options.json) out << "]\n";
  } else if (command == "get") {
    const Text id = FromUtf8(options.words[1]);
    const Text text = options.file.empty() ? locale.String(id, FromUtf8(options.module))
                                           : locale.StringFromFile(id, FromUtf8(options.file));
    if (options.json) {
      out << "{\"id\": " << toolsupport::JsonQuoted(options.words[1])
          << ", \"text\": " << toolsupport::JsonQuoted(ToUtf8(text)) << "}\n";
    } else {
      out << Printable(ToUtf8(text), toolsupport::LineFeeds::kKept) << "\n";
    }
    // The service answers a missing id and an empty text alike, and so does this: an empty text
    // is an answer (a customisation may blank a label), so the status stays 0.
    if (text.empty()) {
      std::cerr << "localehost: " << Printable(options.words[1]) << ": no text in "
                << (options.file.empty() ? "module " + Printable(options.module)
                                         : "file " + Printable(options.file))
                << " (the id is missing or its text is empty)\n";
    }
  } else {  // switch
    const std::vector<Language> languages = AvailableLanguages(locale);
    const Choice choice = Choose(languages, options.words[1]);
    if (choice.matches.size() != 1) return FailChoice(options, languages, choice);
    const Language& chosen = languages[choice.matches.front()];
    const std::string shown = ToUtf8(chosen.name);
    const std::string before = ToUtf8(locale.CurrentLanguage());
    const bool current =
        chosen.code.empty() ? chosen.name == locale.LanguageName() : chosen.code == before;
    if (current) {
      // Not switched again: no notification, RunInfo.ini left as it is.
      if (options.json) {
        out << "{\"switched\": false, \"alreadyCurrent\": true, \"language\": "
            << toolsupport::JsonQuoted(before) << ", \"name\": " << toolsupport::JsonQuoted(shown)
            << ", \"notifications\": []}\n";
      } else {
        out << "already current: " << Printable(shown)
            << (chosen.code.empty() ? "" : " (" + Printable(chosen.code) + ")")
            << "; nothing was switched\n";
      }
      std::cout << out.str();
      return 0;
    }
    if (!locale.Switch(chosen.name)) return Fail(options, 1, "the switch failed");
    const std::string after = ToUtf8(locale.CurrentLanguage());
    const bool deferred = before == after && !framework.notifier.calls.empty() &&
                          framework.notifier.calls.back().slot == "NotifyTopicEx";
    // An immediate switch counts as done even when RunInfo.ini could not be written (a
    // read-only install folder, say): read the choice back, as the next start will. (A
    // deferred switch that is not stored fails in the library itself.)
#if defined(_WIN32)
    // Windows keeps profile files in a cache of the process, where a write that never reached
    // the file still shows; dropping it lets the read see the file, as the next start will.
    const std::wstring profile = (ExecutableDirectory() / "RunInfo.ini").wstring();
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, profile.c_str());
#endif
    const std::string stored =
        ToUtf8(lm::ReadProfileString(lm::kLanguageSection, lm::kActiveKey, lm::kRunInfoFile));
    const bool kept = deferred || stored == after;
    const std::string lost =
        "the choice was not stored: RunInfo.ini " +
        (stored.empty() ? std::string("holds no language") : "still names " + stored) +
        ", so the next start will not use " + shown + " (can the install folder be written?)";
    if (options.json) {
      out << "{\"switched\": true, \"alreadyCurrent\": false, \"from\": "
          << toolsupport::JsonQuoted(before) << ", \"language\": " << toolsupport::JsonQuoted(after)
          << ", \"deferred\": " << (deferred ? "true" : "false")
          << ", \"stored\": " << (kept ? "true" : "false");
      if (!kept) out << ", \"error\": " << toolsupport::JsonQuoted(lost);
      out << ", \"notifications\": " << Notifications(framework.notifier, true) << "}\n";
    } else {
      out << (deferred ? "stored " + Printable(shown) + ": it takes effect at the next start\n"
                       : "switched from " + Printable(before) + " to " + Printable(after) + "\n")
          << Notifications(framework.notifier, false);
      if (!kept) std::cerr << "localehost: " << Printable(lost) << "\n";
    }
    if (!kept) status = 1;
  }
  std::cout << out.str();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return toolsupport::RunGuarded("localehost", [&] {
    std::string error;
    const auto options = Parse(toolsupport::Utf8Arguments(argc, argv), error);
    if (!options) {
      std::cerr << "localehost: " << Printable(error) << " (try --help)\n";
      return 2;
    }
    const int status = Run(*options);
    if (!toolsupport::StandardOutputWritten("localehost")) return std::max(status, 1);
    return status;
  });
}
