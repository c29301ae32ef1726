/*
 * Builds the small four-language installation of the switching tests and supplies the values they
 * expect from it. One table feeds both sides: WriteFixture turns each row into three language
 * files, and the lookups hand the same rows to the tests, so files and expectations cannot drift
 * apart. Captions are computed by FixtureCaption in both roles, and Text reads a string back
 * through the running service.
 */
#include "language_fixture.h"

#include <stdexcept>

namespace lmtest {

// Built on the first call and kept until the program ends, so the references the lookups return
// into it stay valid.
const std::vector<FixtureLanguage>& FixtureLanguages() {
  static const std::vector<FixtureLanguage> languages = {
      {"_en-us", "English", false, "Language",
       "The language changes\nwhen you restart the program.", "Hello"},
      {"_fr-fr", "Français", false, "Langue", "La langue change au redémarrage.", "Bonjour"},
      {"_ar-kw", "العربية", true, "اللغة", "تتغير اللغة عند إعادة التشغيل.", "مرحبا"},
      {"_he-il", "עברית", true, "שפה", "השפה תשתנה לאחר הפעלה מחדש.", "שלום"},
  };
  return languages;
}

// The match is exact, case included; an unknown code throws, as there is no row to refer to.
const FixtureLanguage& FixtureLanguageByCode(const std::string& code) {
  for (const auto& language : FixtureLanguages()) {
    if (language.code == code) return language;
  }
  throw std::invalid_argument("no fixture language " + code);
}

const FixtureLanguage& FixtureLanguageByName(const std::string& displayName) {
  for (const auto& language : FixtureLanguages()) {
    if (language.displayName == displayName) return language;
  }
  throw std::invalid_argument("no fixture language " + displayName);
}

const std::vector<CaptionId>& CaptionIds() {
  static const std::vector<CaptionId> ids = {
      {"IDS_ABORT", 0},    {"IDS_CANCEL", 1},    {"IDS_CONTINUE", 2},  {"IDS_HELP", 6},
      {"IDS_IGNORE", 7},   {"IDS_IGNOREALL", 8}, {"IDS_NO", 9},        {"IDS_NOTOALL", 10},
      {"IDS_OK", 11},      {"IDS_REPORT", 12},   {"IDS_RETRY", 13},    {"IDS_SKIP", 14},
      {"IDS_SKIPALL", 15}, {"IDS_YES", 17},      {"IDS_YESTOALL", 18},
  };
  return ids;
}

// Outside the two Arabic texts, the caption joins both arguments without their prefixes: "_fr-fr"
// and "IDS_OK" give "fr-fr OK". An empty code or an id under four characters makes substr throw.
std::string FixtureCaption(const std::string& code, const std::string& id) {
  if (code == "_ar-kw" && id == "IDS_OK") return "موافق";
  if (code == "_ar-kw" && id == "IDS_CANCEL") return "إلغاء";
  return code.substr(1) + " " + id.substr(4);
}

namespace {

// The file form of a text: line feeds written as the escape "\n".
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

}  // namespace

void WriteFixture(const InstallTree& tree, const std::string& currentCode) {
  for (const auto& language : FixtureLanguages()) {
    const std::string code = language.code;
    std::string frame = Item("IDS_LANGUAGE_NAME", language.displayName) +
                        Item("IDS_LAYOUT_STYLE", language.rightToLeft ? "RTL" : "LTR");
    for (const auto& caption : CaptionIds()) {
      frame += Item(caption.id, FixtureCaption(code, caption.id));
    }
    tree.Write("Plugins/XFramePlugin/XFramePlugin" + code + ".lang", LangFile(frame));
    // Only the message is escaped, since the English one holds a line feed. Nothing escapes XML,
    // so table texts must avoid markup characters.
    tree.Write("Plugins/LocaleMgrPlugin/LocaleMgrPlugin" + code + ".lang",
               LangFile(Item("IDS_STR_PROMPT", language.promptCaption) +
                        Item("IDS_CHANGE_LANGUAGE", Escaped(language.promptMessage))));
    tree.Write("Plugins/Demo/Demo" + code + ".lang",
               LangFile(Item("IDS_HELLO", language.greeting)));
  }
  // An empty code leaves an existing RunInfo.ini untouched.
  if (!currentCode.empty()) tree.Write("RunInfo.ini", RunInfoWith(currentCode));
}

std::string RunInfoWith(const std::string& code) { return "[language]\r\nactive=" + code + "\r\n"; }

std::string Text(ILocaleMgrService* service, const std::string& id, const std::string& module) {
  // The temporary wide strings live until the full expression ends, so their pointers outlast the
  // call.
  return U8(service->GetString(W(id).c_str(), W(module).c_str(), nullptr));
}

}  // namespace lmtest
