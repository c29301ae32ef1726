// language_fixture.h: a small installation with four languages for the switching tests.
//
// English (_en-us), Français (_fr-fr), العربية (_ar-kw, right to left) and עברית (_he-il, right
// to left), each with the framework's strings (display name, layout, the fifteen button
// captions), this plug-in's question texts and a greeting of the module "Demo". No
// configuration files: every language file is offered.
#ifndef LOCALEMGR_TESTS_E2E_LANGUAGE_FIXTURE_H
#define LOCALEMGR_TESTS_E2E_LANGUAGE_FIXTURE_H

#include <string>
#include <vector>

#include "install_tree.h"
#include "language_files.h"

namespace lmtest {

struct FixtureLanguage {
  std::string code;         // "_fr-fr"
  std::string displayName;  // "Français"
  bool rightToLeft;
  std::string promptCaption;  // IDS_STR_PROMPT of "LocaleMgrPlugin"
  std::string promptMessage;  // IDS_CHANGE_LANGUAGE, after escape expansion
  std::string greeting;       // IDS_HELLO of "Demo"
};

const std::vector<FixtureLanguage>& FixtureLanguages();
const FixtureLanguage& FixtureLanguageByCode(const std::string& code);
const FixtureLanguage& FixtureLanguageByName(const std::string& displayName);

// The fifteen caption ids in the order the record's slots are listed, with their slots.
struct CaptionId {
  const char* id;
  int slot;
};
const std::vector<CaptionId>& CaptionIds();

// The text of caption `id` in the fixture's language `code`.
std::string FixtureCaption(const std::string& code, const std::string& id);

// Writes every language file of the fixture; with `currentCode`, also "RunInfo.ini" naming it.
void WriteFixture(const InstallTree& tree, const std::string& currentCode = "");

// "RunInfo.ini" as a fresh write of `code` leaves it.
std::string RunInfoWith(const std::string& code);

// The service's text of `id` for `module`, copied.
std::string Text(ILocaleMgrService* service, const std::string& id, const std::string& module);

}  // namespace lmtest

#endif  // LOCALEMGR_TESTS_E2E_LANGUAGE_FIXTURE_H
