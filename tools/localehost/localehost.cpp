// localehost: a command-line host for the locale manager plug-in. It loads LocaleMgrPlugin
// from its own install tree (Plugins/LocaleMgrPlugin/ beside the executable), gives it a host
// framework with a multi-device manager and a notification service that reports what it
// receives, and answers one command:
//
//   localehost [--device NAME] [--customize NAME] [--json] COMMAND
//     info                          current language, display name, layout, customisation
//     list                          the languages a user can choose, the current one marked
//     get ID [--module M|--file F]  one string (module XFramePlugin unless given)
//     switch NAME                   switch to the language with this display name
//
// Texts are shown inert: a control character of a language file, a file name or an argument
// appears as an escape (\n, \x1b, \u009b), and JSON output is always valid UTF-8.
//
// Exit status: 0 done, 1 the plug-in could not answer (no library, failed start, unknown
// language, failed switch, a choice that RunInfo.ini did not keep) or the answer could not be
// written, 2 usage error or exhausted memory.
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

struct Options {
  std::string device, customize, module = "XFramePlugin", file;
  bool json = false, help = false, moduleGiven = false;
  std::vector<std::string> words;  // the command and its arguments
};

const char kUsage[] =
    "usage: localehost [--device NAME] [--customize NAME] [--json] COMMAND\n"
    "\n"
    "commands:\n"
    "  info                              current language, display name, layout direction\n"
    "  list                              the languages a user can choose (* marks the current)\n"
    "  get ID [--module NAME|--file PATH]  one string (module XFramePlugin unless given)\n"
    "  switch NAME                       switch to the language with this display name\n"
    "\n"
    "options:\n"
    "  --device NAME      the device name the host reports to the plug-in\n"
    "  --customize NAME   the customisation name (strings IDS_X_NAME override IDS_X)\n"
    "  --json             answer in JSON, for scripts\n"
    "  --help             this text\n"
    "\n"
    "The plug-in is loaded from Plugins/LocaleMgrPlugin/ beside this program, and every file\n"
    "it reads lies beside this program too.\n";

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
  Options options;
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
    if (arg == "--help" || arg == "-h") {
      options.help = true;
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
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    } else {
      options.words.push_back(arg);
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

// Display name to code, as the host can learn it: each "XFramePlugin" language file asked
// for its display name through the service.
std::map<Text, std::string> LanguageCodes(const localemgr::LocaleService& locale) {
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
    const Text display = locale.StringFromFile(FromUtf8("IDS_LANGUAGE_NAME"),
                                               FromUtf8(std::string(full.begin(), full.end())));
    if (!display.empty()) {
      codes[display] = name.substr(prefix.size(), name.size() - prefix.size() - 5);
    }
  }
  return codes;
}

int Fail(const Options& options, int status, const std::string& message) {
  if (options.json) {
    std::cout << "{\"error\": " << toolsupport::JsonQuoted(message) << "}\n";
  } else {
    std::cerr << "localehost: " << Printable(message) << "\n";
  }
  return status;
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
    const std::vector<Text> names = locale.Languages();
    if (names.empty()) return Fail(options, 1, "no language is available");
    const auto codes = LanguageCodes(locale);
    const std::string current = ToUtf8(locale.CurrentLanguage());
    if (options.json) out << "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto code = codes.find(names[i]);
      const std::string codeText = code != codes.end() ? code->second : "";
      const bool isCurrent = codeText == current;
      if (options.json) {
        out << (i ? ", " : "") << "{\"name\": " << toolsupport::JsonQuoted(ToUtf8(names[i]))
            << ", \"code\": " << toolsupport::JsonQuoted(codeText)
            << ", \"current\": " << (isCurrent ? "true" : "false") << "}";
      } else {
        out << (isCurrent ? "* " : "  ") << Printable(ToUtf8(names[i])) << "  ("
            << Printable(codeText) << ")\n";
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
      out << Printable(ToUtf8(text)) << "\n";
    }
  } else {  // switch
    const Text name = FromUtf8(options.words[1]);
    const std::vector<Text> names = locale.Languages();
    bool known = false;
    for (const auto& n : names) known = known || n == name;
    if (!known) {
      std::string available;
      for (const auto& n : names) available += (available.empty() ? "" : ", ") + ToUtf8(n);
      return Fail(options, 1,
                  "unknown language \"" + options.words[1] +
                      "\" (available: " + (available.empty() ? "none" : available) + ")");
    }
    const std::string before = ToUtf8(locale.CurrentLanguage());
    if (!locale.Switch(name)) return Fail(options, 1, "the switch failed");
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
        ", so the next start will not use " + options.words[1] +
        " (can the install folder be written?)";
    if (options.json) {
      out << "{\"switched\": true, \"from\": " << toolsupport::JsonQuoted(before)
          << ", \"language\": " << toolsupport::JsonQuoted(after)
          << ", \"deferred\": " << (deferred ? "true" : "false")
          << ", \"stored\": " << (kept ? "true" : "false");
      if (!kept) out << ", \"error\": " << toolsupport::JsonQuoted(lost);
      out << ", \"notifications\": " << Notifications(framework.notifier, true) << "}\n";
    } else {
      out << (deferred ? "stored " + Printable(options.words[1]) +
                             ": it takes effect at the next start\n"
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
