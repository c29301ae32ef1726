// LocaleMgrHost.hpp: the host layer, a small header-only C++17 layer over the raw interfaces
// of LocaleMgrPlugin.h, for hosts and for the modules they run.
//
//   localemgr::Locale locale;                        // owns the plug-in library and object
//   if (!locale.Load()) return Fail(locale.Error()); // from Plugins/LocaleMgrPlugin/ beside us
//   for (const localemgr::Language& l : locale.LanguageList()) Show(l.code, l.name);
//   auto editor = locale.Module("Editor");           // UTF-8 in, UTF-8 out
//   std::string title = editor.Get("IDS_TITLE");
//   std::string count = editor.Format("IDS_STATUS_COUNT", {"12", "80"}).text;
//   std::string files = editor.Plural("IDS_FILES_SELECTED", 5).text;  // "5 files selected"
//   locale.OnChange([](const localemgr::LanguageChange& c) { Relayout(c.rightToLeft); });
//   auto outcome = locale.Switch("deutsch");         // a name or code, or a Language
//
// Every call has a UTF-8 form (std::string_view in, std::string out) and a UTF-16 form (Text,
// the library's own texts). Every text is copied at once, because the service's own pointers
// become invalid after a language switch; the language list comes back as a vector, its record
// set always released. A module that is given the service by its host wraps it in a
// LocaleService, which owns nothing.
//
// Locale brings the plug-in up with a ready host framework (ReadyFramework) unless the host
// brings its own: it hands the plug-in its own locale service back (so the question a switch
// into or out of Arabic asks has its texts and captions), tells OnChange's callback of every
// switch, and gives the device and customisation names of SetDevice.
//
// Diagnostics (Diagnostics): while developing, a lookup that finds no text, a plural message
// without the form of a number's category, a Format whose arguments do not fit and a host
// framework that does not hand out the locale service are reported to OnDiagnostic's callback,
// and to standard error when the environment variable LOCALEMGR_DEBUG is set (and not "0") at
// Load. Off, they cost a lookup nothing: they are looked at only after a lookup found no text
// or a text did not fit.
//
// Threads: the lookups (Get, GetFromFile, Current, CurrentLanguage, LanguageName,
// IsRightToLeft, LanguageNames, LanguageList, Plural, and a LocaleModule's Get, Format, Plural
// and ChoosePlural) keep no state of their own: each converts its arguments into locals, asks the
// service and copies the answer (Plural asks for the current language on every call). So they may
// run on any number of threads at once wherever the service's lookups may; a diagnostics callback
// may then be called on each of them. Switch, Load, LoadFrom, Unload, SetDevice, OnChange,
// OnDiagnostic and the destructor need that no other call runs, as SetCurrentLanguage,
// Initialize and Release do. Failures are values: an empty text, an empty list, a refused
// switch with its reason, false with a message in Error().
#ifndef LOCALEMGR_LOCALEMGRHOST_HPP
#define LOCALEMGR_LOCALEMGRHOST_HPP

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "HostFrameworkBase.hpp"
#include "LocaleMgrFormat.hpp"
#include "LocaleMgrLanguage.hpp"
#include "LocaleMgrLibrary.hpp"
#include "LocaleMgrPlugin.h"
#include "LocaleMgrPlural.hpp"
#include "LocaleMgrText.hpp"

// The diagnostics' code, out of the way of the lookups that call it only when something is
// wrong.
#if defined(__GNUC__)
#define LOCALEMGR_HOST_COLD __attribute__((noinline, cold))
#elif defined(_MSC_VER)
#define LOCALEMGR_HOST_COLD __declspec(noinline)
#else
#define LOCALEMGR_HOST_COLD
#endif

namespace localemgr {

// What a diagnostic is about.
enum class DiagnosticKind {
  kMissingText,        // a lookup found no text (a missing id, module or file, or an empty text)
  kMissingPluralForm,  // a plural message has no form of the number's category
  kMissingPlural,      // no form of a plural message answered at all
  kFormatMismatch,     // a text's placeholders and the arguments given do not fit
  kNoLocaleService,    // the host's framework does not hand out the plug-in's locale service
  kLoaded,             // which install tree a Load read
};

struct Diagnostic {
  DiagnosticKind kind;
  std::string message;  // UTF-8, one line: what happened, and the names, ids and files involved
};

// Where diagnostics go: a callback, standard error, both or nowhere. Owned by its Locale; the
// services and modules it hands out keep a pointer to it.
class Diagnostics {
 public:
  using Handler = std::function<void(const Diagnostic&)>;

  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  void SetPrinting(bool print) { print_ = print; }
  bool Enabled() const { return print_ || handler_ != nullptr; }

  void Report(DiagnosticKind kind, std::string message) const {
    if (!Enabled()) return;
    const Diagnostic diagnostic{kind, std::move(message)};
    if (print_) std::fprintf(stderr, "localemgr: %s\n", diagnostic.message.c_str());
    if (handler_ != nullptr) handler_(diagnostic);
  }

  // Whether LOCALEMGR_DEBUG asks for diagnostics on standard error: set, and neither empty
  // nor "0".
  static bool AskedByEnvironment() {
#if defined(_MSC_VER)
    char* value = nullptr;
    std::size_t size = 0;
    if (_dupenv_s(&value, &size, "LOCALEMGR_DEBUG") != 0 || value == nullptr) return false;
    const std::string text(value);
    std::free(value);
#else
    const char* value = std::getenv("LOCALEMGR_DEBUG");
    if (value == nullptr) return false;
    const std::string text(value);
#endif
    return !text.empty() && text != "0";
  }

 private:
  Handler handler_;
  bool print_ = false;
};

namespace detail {

// ASCII letters in capitals, whatever the C locale says.
inline std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The framework's language files Plugins/XFramePlugin/XFramePlugin<code>.lang of the install
// tree `directory` (the extension in any letter case), in the library's order: by name, letter
// case aside. Each with its name in capitals.
inline std::vector<std::pair<std::string, std::filesystem::path>> FrameworkLanguageFiles(
    const std::filesystem::path& directory) {
  namespace fs = std::filesystem;
  const std::string prefix = kFrameworkModule, extension = ".LANG";
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code error;
  fs::directory_iterator entry(directory / "Plugins" / prefix, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = PathUtf8(entry->path().filename());
    if (name.size() > prefix.size() + extension.size() &&
        name.compare(0, prefix.size(), prefix) == 0 &&
        Upper(name.substr(name.size() - extension.size())) == extension) {
      files.emplace_back(Upper(name), entry->path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The language files the library asks for a module's text in language `code`: the module's
// file of that language, then its English one, where it is unusable. Each with whether it
// exists, as "path" or "path (missing)".
inline std::string AskedFiles(std::string_view module, std::string_view code) {
  const std::filesystem::path directory = ExecutableDirectory() / "Plugins" / PathFromUtf8(module);
  std::string out;
  for (std::string_view language : {code, std::string_view("_en-us")}) {
    const std::filesystem::path file =
        directory / PathFromUtf8(std::string(module) + std::string(language) + ".lang");
    std::error_code ignored;
    if (!out.empty()) out += ", then ";
    out += PathUtf8(file) + (std::filesystem::exists(file, ignored) ? "" : " (missing)");
    if (language == "_en-us") break;
  }
  return out;
}

// The plug-in libraries a Locale of this program has up, by path: claims one (false when it is
// taken already) or, with `claim` false, gives it back.
inline bool ClaimPlugin(const std::filesystem::path& library, bool claim = true) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> inUse;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!claim) return inUse.erase(library) != 0;
  return inUse.insert(library).second;
}

}  // namespace detail

// The form of a plural message that answers for a number (LocaleModule::ChoosePlural).
template <class Char>
struct PluralForm {
  PluralCategory category = PluralCategory::kOther;  // the number's category in the language
  std::basic_string<Char> id;    // the id that answered: "IDS_FILES:few", "IDS_FILES:other" or
                                 // "IDS_FILES"; empty when none did
  std::basic_string<Char> text;  // its text, placeholders unfilled
};

// The strings of one module, such as "Editor", in the current language.
class LocaleModule {
 public:
  LocaleModule() = default;
  LocaleModule(ILocaleMgrService* service, Text name, const Diagnostics* diagnostics = nullptr)
      : service_(service), name_(std::move(name)), diagnostics_(diagnostics) {}

  const Text& Name() const { return name_; }
  // The text of `id`; empty when there is none (a missing id and an empty text alike).
  std::string Get(std::string_view id) const { return ToUtf8(Reported(FromUtf8(id))); }
  Text Get(const Text& id) const { return Text(Reported(id)); }
  // The text of `id` with `args` in its placeholders (LocaleMgrFormat.hpp).
  FormatResult<char> Format(std::string_view id,
                            std::initializer_list<std::string_view> args) const {
    FormatResult<char> result = localemgr::Format(Get(id), args);
    if (!result.ok()) ReportFormat(FromUtf8(id), result.status, args.size());
    return result;
  }

  // Plural messages (the language files' `<id>:<category>` families): the text of the family
  // `id` for the number `n` in the current language, with `n` in its placeholder (%d, %1$d,
  // {0}: see LocaleMgrFormat.hpp), shown as it was given ("1.05" stays "1.05"). The form is the
  // one of n's category by the language's CLDR rules, else `<id>:other`, else the plain `id` (a
  // file without plurals still answers). The service answers a missing id and an empty text
  // alike, so an empty form counts as missing: no form at all gives an empty text and
  // kMissingText. A form that does not show the number ("one file") is kOk; a number given as
  // text that is not a decimal ([-]DIGITS[.DIGITS]) gives an empty text and kNotANumber. A
  // decimal's category depends on its visible fraction digits: "1" is `one` in English, "1.0"
  // is `other`.
  FormatResult<char> Plural(std::string_view id, std::int64_t n) const {
    return Fill(FromUtf8(id), ChoosePlural(id, PluralOperands::Integer(n)), std::to_string(n));
  }
  FormatResult<char> Plural(std::string_view id, std::string_view decimal) const {
    const std::optional<PluralOperands> operands = PluralOperands::Decimal(decimal);
    if (!operands) return NotANumber<char>();
    return Fill(FromUtf8(id), ChoosePlural(id, *operands), decimal);
  }
  FormatResult<char> Plural(std::string_view id, const PluralOperands& n) const {
    return Fill(FromUtf8(id), ChoosePlural(id, n), Shown(n));
  }
  FormatResult<LMChar> Plural(const Text& id, std::int64_t n) const {
    return Fill(id, ChoosePlural(id, PluralOperands::Integer(n)), FromUtf8(std::to_string(n)));
  }
  FormatResult<LMChar> Plural(const Text& id, TextView decimal) const {
    const std::optional<PluralOperands> operands = PluralOperands::Decimal(ToUtf8(decimal));
    if (!operands) return NotANumber<LMChar>();
    return Fill(id, ChoosePlural(id, *operands), decimal);
  }
  FormatResult<LMChar> Plural(const Text& id, const PluralOperands& n) const {
    return Fill(id, ChoosePlural(id, n), FromUtf8(Shown(n)));
  }

  // The form Plural chooses, with the category and the id that answered.
  PluralForm<char> ChoosePlural(std::string_view id, const PluralOperands& n) const {
    PluralForm<LMChar> form = ChoosePlural(FromUtf8(id), n);
    return {form.category, ToUtf8(form.id), ToUtf8(form.text)};
  }
  PluralForm<LMChar> ChoosePlural(const Text& id, const PluralOperands& n) const {
    PluralForm<LMChar> form;
    const std::string code = Language();
    form.category = PluralRules::ForLocale(code).Select(n);
    Text candidates[] = {PluralId<LMChar>(id, form.category),
                         PluralId<LMChar>(id, PluralCategory::kOther), id};
    for (Text& candidate : candidates) {
      if (&candidate == &candidates[1] && form.category == PluralCategory::kOther) continue;
      form.text = Lookup(candidate);
      if (!form.text.empty()) {
        form.id = std::move(candidate);
        break;
      }
    }
    if (form.id != candidates[0] && Reporting()) {
      const std::string family = ToUtf8(id);
      const std::string category(PluralCategoryName(form.category));
      const std::string where = " in module " + ToUtf8(name_) + ", language " + code;
      if (form.id.empty()) {
        diagnostics_->Report(DiagnosticKind::kMissingPlural,
                             "no plural message " + family + " (no " + family + ":" + category +
                                 ", " + family + ":other or " + family + ")" + where +
                                 "; files asked: " + detail::AskedFiles(ToUtf8(name_), code));
      } else {
        diagnostics_->Report(DiagnosticKind::kMissingPluralForm,
                             "plural message " + family + " has no form " + category + " (" +
                                 family + ":" + category + ")" + where + "; " + ToUtf8(form.id) +
                                 " answered");
      }
    }
    return form;
  }

 private:
  bool Reporting() const { return diagnostics_ != nullptr && diagnostics_->Enabled(); }

  std::string Language() const {
    const LMChar* code = service_ != nullptr ? service_->GetCurrentLanguage() : nullptr;
    return ToUtf8(code != nullptr ? code : LM_TEXT(""));
  }

  // The chosen form's text with `number` in its placeholder; a text that leaves the number out
  // is fine, no form at all is kMissingText.
  template <class Char, class Number>
  FormatResult<Char> Fill(const Text& id, const PluralForm<Char>& form,
                          const Number& number) const {
    if (form.id.empty()) {
      FormatResult<Char> missing;
      missing.status = FormatStatus::kMissingText;
      return missing;
    }
    FormatResult<Char> result = localemgr::Format(std::basic_string_view<Char>(form.text),
                                                  {std::basic_string_view<Char>(number)});
    if (result.status == FormatStatus::kUnusedArgument) result.status = FormatStatus::kOk;
    if (!result.ok()) ReportFormat(id, result.status, 1);
    return result;
  }
  template <class Char>
  static FormatResult<Char> NotANumber() {
    FormatResult<Char> result;
    result.status = FormatStatus::kNotANumber;
    return result;
  }
  // The number as CLDR's operands show it: i, then v fraction digits ("1.50", "1.05"). The
  // operands carry no sign and the compact exponent e is not shown.
  static std::string Shown(const PluralOperands& n) {
    std::string text = std::to_string(n.i);
    if (n.v > 0) {
      std::string fraction = std::to_string(n.f);
      if (fraction.size() < static_cast<std::size_t>(n.v)) {
        fraction.insert(0, static_cast<std::size_t>(n.v) - fraction.size(), '0');
      }
      text += '.' + fraction;
    }
    return text;
  }

  const LMChar* Lookup(const Text& id) const {
    const LMChar* text =
        service_ != nullptr ? service_->GetString(id.c_str(), name_.c_str(), nullptr) : nullptr;
    return text != nullptr ? text : LM_TEXT("");
  }
  // Lookup, with a diagnostic when it found no text.
  const LMChar* Reported(const Text& id) const {
    const LMChar* text = Lookup(id);
    if (*text == 0 && diagnostics_ != nullptr) ReportMissing(id);
    return text;
  }
  // Kept out of the lookups' code, which it would only make longer.
  LOCALEMGR_HOST_COLD void ReportMissing(const Text& id) const {
    if (!diagnostics_->Enabled()) return;
    const std::string module = ToUtf8(name_), code = Language();
    diagnostics_->Report(DiagnosticKind::kMissingText,
                         "no text for " + ToUtf8(id) + " in module " + module + ", language " +
                             code + "; files asked: " + detail::AskedFiles(module, code));
  }
  LOCALEMGR_HOST_COLD void ReportFormat(const Text& id, FormatStatus status,
                                        std::size_t arguments) const {
    if (!Reporting()) return;
    diagnostics_->Report(DiagnosticKind::kFormatMismatch,
                         ToUtf8(id) + " in module " + ToUtf8(name_) + ", language " + Language() +
                             ": " + Describe(status) + " (" + std::to_string(arguments) +
                             (arguments == 1 ? " argument)" : " arguments)"));
  }

  ILocaleMgrService* service_ = nullptr;
  Text name_;
  const Diagnostics* diagnostics_ = nullptr;
};

// What a switch did (LocaleService::Switch, Locale::Switch).
enum class SwitchStatus {
  kSwitched,        // the language changed now (also after Cancel to the question)
  kDeferred,        // the user chose OK: stored for the next start, this run keeps its language
  kAlreadyCurrent,  // the language is the current one: nothing written, nothing notified
  kRefused,         // nothing changed: `reason` says why (an unknown or ambiguous name, say)
};

struct SwitchOutcome {
  SwitchStatus status = SwitchStatus::kRefused;
  Language language;   // the language chosen; empty when the name selected none
  std::string reason;  // why it was refused (UTF-8), empty otherwise
  // True unless refused: the language is, or will be at the next start, the one asked for.
  explicit operator bool() const { return status != SwitchStatus::kRefused; }
};

// A change of language, as OnChange's callback hears of it.
struct LanguageChange {
  std::string code;          // the new language's code ("_ar-kw")
  std::string name;          // its display name, UTF-8
  bool rightToLeft = false;  // its layout
  bool deferred = false;     // true: stored for the next start; this run keeps its language
};
// A non-owning view of the locale manager service, copying every answer.
class LocaleService {
 public:
  LocaleService() = default;
  explicit LocaleService(ILocaleMgrService* service, const Diagnostics* diagnostics = nullptr)
      : service_(service), diagnostics_(diagnostics) {}

  bool IsValid() const { return service_ != nullptr; }
  ILocaleMgrService* Raw() const { return service_; }

  // The current language: its code, display name and layout direction.
  Text CurrentLanguage() const { return Copy(service_ ? service_->GetCurrentLanguage() : nullptr); }
  Text LanguageName() const { return Copy(service_ ? service_->GetLanguageName() : nullptr); }
  bool IsRightToLeft() const { return service_ != nullptr && service_->IsRightToLeft(); }
  Language Current() const {
    Text name = LanguageName();
    return {ToUtf8(name), ToUtf8(CurrentLanguage()), IsRightToLeft(), std::move(name)};
  }

  // Switches to the language that `name` selects: a display name, a code ("_de-de", "de-de") or
  // either of them after folding letter case and width (ChooseLanguage, LocaleMgrLanguage.hpp).
  // The current language is not switched again. A switch into or out of the language _ar-kw
  // asks the user first (through the message box beside the executable): OK only stores the
  // choice for the next start (kDeferred), any other answer switches now.
  SwitchOutcome Switch(std::string_view name) const {
    const std::vector<Language> languages = LanguageList();
    const LanguageChoice choice = ChooseLanguage(languages, name);
    if (choice.matches.size() == 1) return SwitchTo(languages[choice.matches.front()]);
    SwitchOutcome refused;
    const auto named = [&languages](const std::vector<std::size_t>& which) {
      std::string out;
      for (const std::size_t i : which) {
        if (out.size() > 200) return out + ", ...";
        out += (out.empty() ? "" : ", ") + languages[i].name +
               (languages[i].code.empty() ? "" : " (" + languages[i].code + ")");
      }
      return out;
    };
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!choice.matches.empty()) {
      refused.reason = quoted + " fits more than one language: " + named(choice.matches);
    } else {
      refused.reason = "unknown language " + quoted +
                       (languages.empty()      ? std::string(" (no language is available)")
                        : choice.close.empty() ? std::string()
                                               : "; close: " + named(choice.close));
    }
    return refused;
  }
  SwitchOutcome Switch(const Text& name) const { return Switch(ToUtf8(name)); }
  SwitchOutcome Switch(const char* name) const { return Switch(std::string_view(name)); }
  SwitchOutcome Switch(const Language& language) const { return SwitchTo(language); }

  // The strings of `module` (see LocaleModule).
  LocaleModule Module(const Text& module) const {
    return LocaleModule(service_, module, diagnostics_);
  }
  LocaleModule Module(std::string_view module) const { return Module(FromUtf8(module)); }

  // The text of `id` of `module` in the current language; empty when there is none.
  Text Get(const Text& id, const Text& module) const { return Module(module).Get(id); }
  std::string Get(std::string_view id, std::string_view module) const {
    return Module(module).Get(id);
  }
  // The plural message `id` of `module` for `n` (see LocaleModule::Plural).
  FormatResult<char> Plural(std::string_view id, std::int64_t n, std::string_view module) const {
    return Module(module).Plural(id, n);
  }
  FormatResult<char> Plural(std::string_view id, std::string_view decimal,
                            std::string_view module) const {
    return Module(module).Plural(id, decimal);
  }
  FormatResult<char> Plural(std::string_view id, const PluralOperands& n,
                            std::string_view module) const {
    return Module(module).Plural(id, n);
  }
  FormatResult<LMChar> Plural(const Text& id, std::int64_t n, const Text& module) const {
    return Module(module).Plural(id, n);
  }
  FormatResult<LMChar> Plural(const Text& id, TextView decimal, const Text& module) const {
    return Module(module).Plural(id, decimal);
  }
  FormatResult<LMChar> Plural(const Text& id, const PluralOperands& n, const Text& module) const {
    return Module(module).Plural(id, n);
  }
  // The text of `id` of an explicitly named language file, which decides alone.
  Text GetFromFile(const Text& id, const Text& file) const {
    return Copy(service_ ? service_->GetString(id.c_str(), nullptr, file.c_str()) : nullptr);
  }
  std::string GetFromFile(std::string_view id, std::string_view file) const {
    return ToUtf8(GetFromFile(FromUtf8(id), FromUtf8(file)));
  }
  // The names of Get and GetFromFile before the UTF-8 forms came.
  Text String(const Text& id, const Text& module) const { return Get(id, module); }
  Text StringFromFile(const Text& id, const Text& file) const { return GetFromFile(id, file); }

  // The display names of the available languages, in the list's order.
  std::vector<Text> Languages() const {
    std::vector<Text> names;
    if (service_ == nullptr) return names;
    ILanguageName* list = service_->GetLanguageList();
    if (list == nullptr) return names;
    try {
      for (bool more = list->MoveFirst(); more; more = list->MoveNext()) {
        names.push_back(Copy(list->GetName()));
      }
    } catch (...) {
      list->Release();
      throw;
    }
    list->Release();
    return names;
  }

  // The available languages, in the list's order, with their codes and layout directions. The
  // service lists display names only; the rest is learnt as any host can learn it: the
  // language files Plugins/XFramePlugin/XFramePlugin<code>.lang beside the executable, each
  // asked through the service for its IDS_LANGUAGE_NAME and IDS_LAYOUT_STYLE. The files are
  // taken in the library's order (by name, letter case aside), the last of two with one name
  // counting, as in the service's own list. (The configuration that narrows the list is the
  // library's to read: a file it leaves out that gives a listed name could give its code.)
  std::vector<Language> LanguageList() const {
    const std::map<Text, Language> byName = LanguageFiles();
    std::vector<Language> languages;
    for (Text& name : Languages()) {
      const auto found = byName.find(name);
      Language language = found != byName.end() ? found->second : Language();
      language.name = ToUtf8(name);
      language.wideName = std::move(name);
      languages.push_back(std::move(language));
    }
    return languages;
  }

 protected:
  // The switch to one language of the list; `evenIfCurrent` asks the service even when the
  // language is the current one (to undo a choice stored for the next start).
  SwitchOutcome SwitchTo(const Language& language, bool evenIfCurrent = false) const {
    SwitchOutcome outcome;
    outcome.language = language;
    if (service_ == nullptr) {
      outcome.reason = "no locale service is loaded";
      return outcome;
    }
    const auto isCurrent = [&] {
      return language.code.empty() ? LanguageName() == language.wideName
                                   : CurrentLanguage() == FromUtf8(language.code);
    };
    if (!evenIfCurrent && isCurrent()) {
      outcome.status = SwitchStatus::kAlreadyCurrent;
      return outcome;
    }
    if (!service_->SetCurrentLanguage(language.wideName.c_str())) {
      outcome.reason = "the service refused the switch to " + language.name;
      return outcome;
    }
    outcome.status = isCurrent() ? SwitchStatus::kSwitched : SwitchStatus::kDeferred;
    return outcome;
  }

  const Diagnostics* diagnostics() const { return diagnostics_; }

 private:
  static Text Copy(const LMChar* text) { return text != nullptr ? Text(text) : Text(); }

  // The languages the framework's language files name, by display name.
  std::map<Text, Language> LanguageFiles() const {
    const std::string prefix = kFrameworkModule, extension = ".LANG";
    std::map<Text, Language> byName;
    for (const auto& file : detail::FrameworkLanguageFiles(ExecutableDirectory())) {
      const Text path = PathText(file.second);
      Text name = GetFromFile(FromUtf8(kLanguageNameId), path);
      if (name.empty()) continue;
      const std::string fileName = PathUtf8(file.second.filename());
      Language& language = byName[name];
      language.code =
          fileName.substr(prefix.size(), fileName.size() - prefix.size() - extension.size());
      language.rightToLeft = GetFromFile(FromUtf8(kLayoutStyleId), path) == LM_TEXT("RTL");
    }
    return byName;
  }

  ILocaleMgrService* service_ = nullptr;
  const Diagnostics* diagnostics_ = nullptr;
};

// The host framework Locale brings the plug-in up with when the host brings none: it hands the
// plug-in's own locale service back to it (id 16452 of the plug-in's GUID: the texts and
// captions of the switch's question), a multi-device manager with the names of SetNames (when
// either is set), and a notification service that tells `onNotified` of each switch. The
// objects are its own and outlive the plug-in; Release does nothing.
class ReadyFramework final : public HostFrameworkBase {
 public:
  // The device and customisation names the plug-in is given (read when it starts).
  void SetNames(std::string device, std::string customization) {
    devices_.device = std::move(device);
    devices_.customization = std::move(customization);
  }
  void SetService(ILocaleMgrService* service) { service_ = service; }
  // Called for each switch the service announces: true for one stored for the next start.
  void SetNotified(std::function<void(bool deferred)> onNotified) {
    notifier_.onNotified = std::move(onNotified);
  }

  bool GetPluginService(const char* guid, int32_t id, IBaseInterface** out) override {
    if (guid == nullptr || out == nullptr) return false;
    const std::string_view wanted = guid;
    IBaseInterface* found = nullptr;
    if (wanted == kPluginGuid && id == kLocaleMgrServiceId) {
      found = service_;
    } else if (wanted == kNotifyServiceGuid && id == kNotifyServiceId) {
      found = &notifier_;
    } else if (wanted == kMultiDeviceMgrGuid && id == kMultiDeviceMgrServiceId &&
               !(devices_.device.empty() && devices_.customization.empty())) {
      found = &devices_;
    }
    *out = found;
    return found != nullptr;
  }

 private:
  struct Devices final : MultiDeviceMgrBase {
    std::string device, customization;
    const char* GetDeviceName() override { return device.c_str(); }
    const char* GetCustomizeName() override { return customization.c_str(); }
  };
  struct Notifier final : NotifyServiceBase {
    std::function<void(bool)> onNotified;
    bool NotifyTopic(const char* topic, int32_t code, int32_t, int32_t) override {
      return Heard(topic, code == kTopicCodeSwitched, false);
    }
    bool NotifyTopicEx(const char* topic, int32_t code, int32_t, int32_t) override {
      return Heard(topic, code == kTopicCodeDeferred, true);
    }
    // The same switch as NotifyTopic's.
    bool NotifyAll(int32_t, int32_t, int32_t, int32_t) override { return true; }
    bool Heard(const char* topic, bool known, bool deferred) {
      if (known && topic != nullptr && std::string_view(topic) == kLanguageTopic && onNotified) {
        onNotified(deferred);
      }
      return true;
    }
  };

  ILocaleMgrService* service_ = nullptr;
  Devices devices_;
  Notifier notifier_;
};

// The plug-in object, brought up in the host's calling order and released when it goes.
class PluginHandle {
 public:
  PluginHandle() = default;
  ~PluginHandle() { Release(); }
  PluginHandle(const PluginHandle&) = delete;
  PluginHandle& operator=(const PluginHandle&) = delete;

  // CreatePlugin, SetFramework, Initialize and QueryService(16452), narrowed with
  // dynamic_cast. `framework` may be null (no customisation, no notifications).
  bool Start(const PluginLibrary& library, IHostFramework* framework, std::string& error) {
    Release();
    plugin_ = library.CreatePlugin();
    if (plugin_ == nullptr) {
      error = "CreatePlugin returned no plug-in";
      return false;
    }
    plugin_->SetFramework(framework);
    if (!plugin_->Initialize()) {
      error = "the plug-in failed to initialise";
      Release();
      return false;
    }
    IBaseInterface* base = nullptr;
    if (!plugin_->QueryService(kLocaleMgrServiceId, &base) || base == nullptr) {
      error = "the plug-in offers no locale manager service";
      Release();
      return false;
    }
    auto* service = dynamic_cast<ILocaleMgrService*>(base);
    if (service == nullptr) {
      error = "the plug-in's service is not a locale manager service";
      Release();
      return false;
    }
    service_ = LocaleService(service);
    return true;
  }

  IBasePlugin* Raw() const { return plugin_; }
  LocaleService Service() const { return service_; }

  void Release() {
    service_ = LocaleService();
    if (plugin_ != nullptr) plugin_->Release();
    plugin_ = nullptr;
  }

 private:
  IBasePlugin* plugin_ = nullptr;
  LocaleService service_;
};

// The plug-in of the host's install tree, loaded and brought up in one call, and the service's
// calls on it (LocaleService). Releases the plug-in, then unloads the library, when it goes.
class Locale : public LocaleService {
 public:
  Locale() {
    ready_.SetNotified([this](bool deferred) { Notified(deferred); });
  }
  ~Locale() { Unload(); }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;

  // The device and customisation names the ready framework gives the plug-in (before Load;
  // both empty by default: no device, no customisation).
  void SetDevice(std::string device, std::string customization = std::string()) {
    ready_.SetNames(std::move(device), std::move(customization));
  }
  // Called after every switch: Switch's own once it is done, and a switch made by anyone else
  // through the service (with the ready framework only) as the service announces it. Of a
  // deferred switch made elsewhere the new language is not known: code and name are empty.
  void OnChange(std::function<void(const LanguageChange&)> callback) {
    onChange_ = std::move(callback);
  }
  // Where diagnostics go besides standard error (see Diagnostics).
  void OnDiagnostic(Diagnostics::Handler handler) { diagnostics_.SetHandler(std::move(handler)); }

  // Loads the plug-in from Plugins/LocaleMgrPlugin/ beside the executable and brings it up
  // for `framework`; null: the ready framework (ReadyFramework). Fails when the install tree
  // beside the executable, which the library reads, has no framework language file.
  bool Load(IHostFramework* framework = nullptr) {
    const std::filesystem::path directory = ExecutableDirectory();
    if (directory.empty()) {
      Unload();
      error_ = "cannot find the directory of the executable";
      return false;
    }
    return LoadFrom(PluginPathIn(directory), framework);
  }
  // The same with the plug-in library at `library` (it reads the tree beside the executable
  // all the same).
  bool LoadFrom(const std::filesystem::path& library, IHostFramework* framework = nullptr) {
    Unload();
    if (Diagnostics::AskedByEnvironment()) diagnostics_.SetPrinting(true);
    std::error_code ignored;
    if (!std::filesystem::exists(library, ignored)) {
      error_ = "no plug-in library at " + PathUtf8(library);
      return false;
    }
    const std::filesystem::path tree = ExecutableDirectory();
    const std::size_t languages = detail::FrameworkLanguageFiles(tree).size();
    if (languages == 0) {
      error_ = "no language file in " + PathUtf8(tree / "Plugins" / kFrameworkModule) +
               " (XFramePlugin_en-us.lang, ...): the plug-in reads the install tree beside the "
               "executable, " +
               PathUtf8(tree);
      return false;
    }
    // The library has one plug-in object: a second start would initialise it again under the
    // first Locale, and the first Release would pull it from under the other.
    std::error_code unresolved;
    std::filesystem::path claim = std::filesystem::weakly_canonical(library, unresolved);
    if (unresolved) claim = library;
    if (!detail::ClaimPlugin(claim)) {
      error_ = "the plug-in at " + PathUtf8(library) +
               " is already loaded by another Locale (the library has one plug-in object): "
               "unload that one first";
      return false;
    }
    claimed_ = std::move(claim);
    ownFramework_ = framework != nullptr;
    warnedNoService_ = false;
    if (!library_.Load(library.native(), error_) ||
        !plugin_.Start(library_, ownFramework_ ? framework : &ready_, error_)) {
      library_.Unload();
      Unclaim();
      return false;
    }
    error_.clear();
    framework_ = ownFramework_ ? framework : &ready_;
    ready_.SetService(plugin_.Service().Raw());
    static_cast<LocaleService&>(*this) = LocaleService(plugin_.Service().Raw(), &diagnostics_);
    diagnostics_.Report(DiagnosticKind::kLoaded,
                        "loaded " + PathUtf8(library) + " for the install tree " + PathUtf8(tree) +
                            " (" + std::to_string(languages) +
                            (languages == 1 ? " language file" : " language files") + ")");
    return true;
  }
  // Why the last Load or LoadFrom failed.
  const std::string& Error() const { return error_; }
  IBasePlugin* Plugin() const { return plugin_.Raw(); }

  // LocaleService::Switch, and OnChange's callback told of what changed. A language chosen
  // again after a switch to another was stored for the next start is switched to again, so
  // that the stored choice is undone.
  SwitchOutcome Switch(std::string_view name) {
    const std::vector<Language> languages = LanguageList();
    const LanguageChoice choice = ChooseLanguage(languages, name);
    if (choice.matches.size() != 1) return LocaleService::Switch(name);
    return Switch(languages[choice.matches.front()]);
  }
  SwitchOutcome Switch(const Text& name) { return Switch(ToUtf8(name)); }
  SwitchOutcome Switch(const char* name) { return Switch(std::string_view(name)); }
  SwitchOutcome Switch(const Language& language) {
    WarnWithoutLocaleService();
    switching_ = true;
    const bool undo = !deferredTo_.empty() && deferredTo_ != language.code;
    SwitchOutcome outcome = SwitchTo(language, undo);
    switching_ = false;
    if (outcome.status == SwitchStatus::kDeferred) {
      deferredTo_ = language.code;
    } else if (outcome.status == SwitchStatus::kSwitched) {
      deferredTo_.clear();
    }
    if (onChange_ &&
        (outcome.status == SwitchStatus::kSwitched || outcome.status == SwitchStatus::kDeferred)) {
      onChange_({language.code, language.name, language.rightToLeft,
                 outcome.status == SwitchStatus::kDeferred});
    }
    return outcome;
  }

  void Unload() {
    static_cast<LocaleService&>(*this) = LocaleService();
    plugin_.Release();
    ready_.SetService(nullptr);
    framework_ = nullptr;
    library_.Unload();
    Unclaim();
  }

 private:
  void Unclaim() {
    if (!claimed_.empty()) detail::ClaimPlugin(claimed_, false);
    claimed_.clear();
  }

  // A switch the service announced through the ready framework that Switch did not make.
  void Notified(bool deferred) {
    if (switching_ || !onChange_) return;
    LanguageChange change;
    change.deferred = deferred;
    if (!deferred) {
      const Language current = Current();
      change.code = current.code;
      change.name = current.name;
      change.rightToLeft = current.rightToLeft;
    }
    onChange_(change);
  }

  // Once per load, with diagnostics on: a host framework of the host's own that does not hand
  // out the plug-in's locale service leaves the switch's question without texts and captions.
  void WarnWithoutLocaleService() {
    if (!ownFramework_ || warnedNoService_ || framework_ == nullptr || !diagnostics_.Enabled()) {
      return;
    }
    warnedNoService_ = true;
    IBaseInterface* out = nullptr;
    bool answered = false;
    try {
      answered = framework_->GetPluginService(kPluginGuid, kLocaleMgrServiceId, &out);
      if (out != nullptr) out->Release();
    } catch (...) {
      answered = false;
    }
    if (answered && out != nullptr) return;
    diagnostics_.Report(DiagnosticKind::kNoLocaleService,
                        std::string("the host framework does not hand out the plug-in's locale "
                                    "service (GetPluginService of ") +
                            kPluginGuid + ", id " + std::to_string(kLocaleMgrServiceId) +
                            "): the question a switch into or out of _ar-kw asks would show no "
                            "text, caption or button names; answer it with the service, or "
                            "load without a framework of your own");
  }

  PluginLibrary library_;
  PluginHandle plugin_;
  ReadyFramework ready_;
  Diagnostics diagnostics_;
  IHostFramework* framework_ = nullptr;
  std::function<void(const LanguageChange&)> onChange_;
  std::string error_;
  std::string deferredTo_;         // the code a switch of this run stored for the next start
  std::filesystem::path claimed_;  // the plug-in library this Locale has up (ClaimPlugin)
  bool ownFramework_ = false;
  bool warnedNoService_ = false;
  bool switching_ = false;
};

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRHOST_HPP
