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
//   locale.Switch("Deutsch");                        // a display name, or a Language
//
// Every call has a UTF-8 form (std::string_view in, std::string out) and a UTF-16 form (Text,
// the library's own texts). Every text is copied at once, because the service's own pointers
// become invalid after a language switch; the language list comes back as a vector, its record
// set always released. A module that is given the service by its host wraps it in a
// LocaleService, which owns nothing.
//
// Threads: the lookups (Get, GetFromFile, Current, CurrentLanguage, LanguageName,
// IsRightToLeft, LanguageNames, LanguageList, Plural, and a LocaleModule's Get, Format, Plural
// and ChoosePlural) keep no state of their own: each converts its arguments into locals, asks the
// service and copies the answer (Plural asks for the current language on every call). So they may
// run on any number of threads at once wherever the service's lookups may. Switch, Load, LoadFrom,
// Unload and the destructor need that no other call runs, as SetCurrentLanguage, Initialize and
// Release do. Failures are values: an empty text, an empty list, false with a message in Error().
#ifndef LOCALEMGR_LOCALEMGRHOST_HPP
#define LOCALEMGR_LOCALEMGRHOST_HPP

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "HostFrameworkBase.hpp"
#include "LocaleMgrFormat.hpp"
#include "LocaleMgrLibrary.hpp"
#include "LocaleMgrPlugin.h"
#include "LocaleMgrPlural.hpp"
#include "LocaleMgrText.hpp"

namespace localemgr {

// One language a user can choose.
struct Language {
  std::string name;          // the display name, UTF-8: "Deutsch"
  std::string code;          // "_de-de"; empty when no XFramePlugin language file gives the name
  bool rightToLeft = false;  // its XFramePlugin file's IDS_LAYOUT_STYLE is "RTL"
  Text wideName;             // the display name exactly as the service lists it
};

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
  LocaleModule(ILocaleMgrService* service, Text name) : service_(service), name_(std::move(name)) {}

  const Text& Name() const { return name_; }
  // The text of `id`; empty when there is none (a missing id and an empty text alike).
  std::string Get(std::string_view id) const { return ToUtf8(Lookup(FromUtf8(id))); }
  Text Get(const Text& id) const { return Text(Lookup(id)); }
  // The text of `id` with `args` in its placeholders (LocaleMgrFormat.hpp).
  FormatResult<char> Format(std::string_view id,
                            std::initializer_list<std::string_view> args) const {
    return localemgr::Format(Get(id), args);
  }

  // Plural messages (the language files' `<id>:<category>` families): the text of the family
  // `id` for the number `n` in the current language, with `n` in its placeholder (%d, %1$d,
  // {0}: see LocaleMgrFormat.hpp). The form is the one of n's category by the language's CLDR
  // rules, else `<id>:other`, else the plain `id` (a file without plurals still answers). The
  // service answers a missing id and an empty text alike, so an empty form counts as missing.
  // A form that does not show the number ("one file") is kOk; a number given as text that is not
  // a decimal ([-]DIGITS[.DIGITS]) gives an empty text and kNotANumber. A decimal's category
  // depends on its visible fraction digits: "1" is `one` in English, "1.0" is `other`.
  FormatResult<char> Plural(std::string_view id, std::int64_t n) const {
    return Fill(ChoosePlural(id, PluralOperands::Integer(n)).text, std::to_string(n));
  }
  FormatResult<char> Plural(std::string_view id, std::string_view decimal) const {
    const std::optional<PluralOperands> operands = PluralOperands::Decimal(decimal);
    if (!operands) return NotANumber<char>();
    return Fill(ChoosePlural(id, *operands).text, decimal);
  }
  FormatResult<char> Plural(std::string_view id, const PluralOperands& n) const {
    return Fill(ChoosePlural(id, n).text, Shown(n));
  }
  FormatResult<LMChar> Plural(const Text& id, std::int64_t n) const {
    return Fill(ChoosePlural(id, PluralOperands::Integer(n)).text, FromUtf8(std::to_string(n)));
  }
  FormatResult<LMChar> Plural(const Text& id, TextView decimal) const {
    const std::optional<PluralOperands> operands = PluralOperands::Decimal(ToUtf8(decimal));
    if (!operands) return NotANumber<LMChar>();
    return Fill(ChoosePlural(id, *operands).text, decimal);
  }
  FormatResult<LMChar> Plural(const Text& id, const PluralOperands& n) const {
    return Fill(ChoosePlural(id, n).text, FromUtf8(Shown(n)));
  }

  // The form Plural chooses, with the category and the id that answered.
  PluralForm<char> ChoosePlural(std::string_view id, const PluralOperands& n) const {
    PluralForm<LMChar> form = ChoosePlural(FromUtf8(id), n);
    return {form.category, ToUtf8(form.id), ToUtf8(form.text)};
  }
  PluralForm<LMChar> ChoosePlural(const Text& id, const PluralOperands& n) const {
    PluralForm<LMChar> form;
    const LMChar* code = service_ != nullptr ? service_->GetCurrentLanguage() : nullptr;
    form.category = PluralRules::ForLocale(ToUtf8(code != nullptr ? code : LM_TEXT(""))).Select(n);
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
    return form;
  }

 private:
  // `text` with `number` in its placeholder; a text that leaves the number out is fine.
  static FormatResult<char> Fill(std::string_view text, std::string_view number) {
    return NumberOptional(localemgr::Format(text, {number}));
  }
  static FormatResult<LMChar> Fill(TextView text, TextView number) {
    return NumberOptional(localemgr::Format(text, {number}));
  }
  template <class Char>
  static FormatResult<Char> NumberOptional(FormatResult<Char> result) {
    if (result.status == FormatStatus::kUnusedArgument) result.status = FormatStatus::kOk;
    return result;
  }
  template <class Char>
  static FormatResult<Char> NotANumber() {
    FormatResult<Char> result;
    result.status = FormatStatus::kNotANumber;
    return result;
  }
  // The number as CLDR's operands show it: i, then v fraction digits ("1.50"). The operands
  // carry no sign and the compact exponent e is not shown.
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

  ILocaleMgrService* service_ = nullptr;
  Text name_;
};

// A non-owning view of the locale manager service, copying every answer.
class LocaleService {
 public:
  LocaleService() = default;
  explicit LocaleService(ILocaleMgrService* service) : service_(service) {}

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

  // Switches to the language with this display name (an entry of the list). False when the
  // service refused.
  bool Switch(const Text& displayName) const {
    return service_ != nullptr && service_->SetCurrentLanguage(displayName.c_str());
  }
  bool Switch(std::string_view displayName) const { return Switch(FromUtf8(displayName)); }
  bool Switch(const Language& language) const { return Switch(language.wideName); }

  // The strings of `module` (see LocaleModule).
  LocaleModule Module(const Text& module) const { return LocaleModule(service_, module); }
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

 private:
  static Text Copy(const LMChar* text) { return text != nullptr ? Text(text) : Text(); }

  // ASCII letters in capitals, whatever the C locale says.
  static std::string Upper(std::string text) {
    for (char& c : text) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  }

  // The languages the framework's language files name, by display name.
  std::map<Text, Language> LanguageFiles() const {
    namespace fs = std::filesystem;
    const std::string prefix = kFrameworkModule, extension = ".LANG";
    std::vector<std::pair<std::string, fs::path>> files;  // upper-cased name, path
    std::error_code error;
    fs::directory_iterator entry(ExecutableDirectory() / "Plugins" / prefix, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
      const std::string name = PathUtf8(entry->path().filename());
      if (name.size() > prefix.size() + extension.size() &&
          name.compare(0, prefix.size(), prefix) == 0 &&
          Upper(name.substr(name.size() - extension.size())) == extension) {
        files.emplace_back(Upper(name), entry->path());
      }
    }
    std::sort(files.begin(), files.end());
    std::map<Text, Language> byName;
    for (const auto& file : files) {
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
  Locale() = default;
  ~Locale() { Unload(); }
  Locale(const Locale&) = delete;
  Locale& operator=(const Locale&) = delete;

  // Loads the plug-in from Plugins/LocaleMgrPlugin/ beside the executable and brings it up
  // for `framework` (may be null: no device or customisation names, no notifications).
  bool Load(IHostFramework* framework = nullptr) {
    const std::filesystem::path directory = ExecutableDirectory();
    if (directory.empty()) {
      Unload();
      error_ = "cannot find the directory of the executable";
      return false;
    }
    return LoadFrom(PluginPathIn(directory), framework);
  }
  // The same with the plug-in library at `library`.
  bool LoadFrom(const std::filesystem::path& library, IHostFramework* framework = nullptr) {
    Unload();
    std::error_code ignored;
    if (!std::filesystem::exists(library, ignored)) {
      error_ = "no plug-in library at " + PathUtf8(library);
      return false;
    }
    if (!library_.Load(library.native(), error_) || !plugin_.Start(library_, framework, error_)) {
      library_.Unload();
      return false;
    }
    error_.clear();
    static_cast<LocaleService&>(*this) = plugin_.Service();
    return true;
  }
  // Why the last Load or LoadFrom failed.
  const std::string& Error() const { return error_; }
  IBasePlugin* Plugin() const { return plugin_.Raw(); }

  void Unload() {
    static_cast<LocaleService&>(*this) = LocaleService();
    plugin_.Release();
    library_.Unload();
  }

 private:
  PluginLibrary library_;
  PluginHandle plugin_;
  std::string error_;
};

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRHOST_HPP
