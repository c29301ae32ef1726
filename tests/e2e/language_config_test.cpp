// Which languages the configuration files let through, seen as a host sees it: the display
// names of the language list. Every case is a small install tree with four language files.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "install_tree.h"
#include "language_tree.h"

using namespace lmtest;

namespace {

using Names = std::vector<std::string>;

// The display names of the four language files that RunCases writes. Lists are compared as
// vectors, so order counts: expected names stand in this order, not in that of the configuration.
// French before German in a file still gives Deutsch, Français.
const Names kAll = {"Deutsch", "English", "Español", "Français"};

// The name goes in unescaped, which lets a case pass a character reference such as Fran&#231;ais
// and have the XML reader decode it.
std::string ListItem(const std::string& name) { return "<item name=\"" + name + "\"/>"; }
// This form writes the action attribute whatever its value, so an empty action differs from the
// form above, which has no such attribute.
std::string ListItem(const std::string& name, const std::string& action) {
  return "<item name=\"" + name + "\" action=\"" + action + "\"/>";
}
// The one spelling of the action that takes a language away in a device or customize section.
std::string Rem(const std::string& name) { return ListItem(name, "rem"); }
std::string List(const std::string& items) { return "<LanguageList>" + items + "</LanguageList>"; }
std::string Common(const std::string& items) { return "<common>" + List(items) + "</common>"; }
// Always writes a name attribute. A case that needs a section with no such attribute spells the
// element out by hand.
std::string Device(const std::string& name, const std::string& items) {
  return "<device name=\"" + name + "\">" + List(items) + "</device>";
}
std::string Customize(const std::string& name, const std::string& items) {
  return "<customize name=\"" + name + "\">" + List(items) + "</customize>";
}
// Declares UTF-8 and has the sections directly under the root; the short-form table below has a
// module element in between.
std::string Config(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>" + body + "</zeltdoc>\n";
}
// Declares no encoding, since the bytes of this file follow the system's code page.
std::string ShortForms(const std::string& items) {
  return "<?xml version=\"1.0\"?>\n<zeltdoc><module>" + items + "</module></zeltdoc>\n";
}
// Ties a language name, as the configuration uses it, to the code of its file: "en-us" here
// belongs to the language file "_en-us", which has a leading underscore.
std::string ShortForm(const std::string& lang, const std::string& shortForm) {
  return "<item lang=\"" + lang + "\">" + shortForm + "</item>";
}
// LangAreaForShort.xml is text in the system's ANSI code page: UTF-8 on POSIX, and code page
// 1252 for the Windows tests (the locale they run in). Latin-1 letters only.
std::string Ansi(const std::string& utf8) {
#if defined(_WIN32)
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
    if ((lead == 0xC2 || lead == 0xC3) && (next & 0xC0u) == 0x80u) {
      // Puts the two low bits of the lead byte above the six of the next one: é is C3 A9, which
      // gives C0 | 29 = E9. The extra step of i then skips the byte already used.
      out += static_cast<char>(((lead & 0x03u) << 6) | (next & 0x3Fu));
      ++i;
    } else {
      out += utf8[i];
    }
  }
  return out;
#else
  return utf8;
#endif
}

// The lines bring their own line ends, so a case can also leave out values or add further
// sections.
std::string SysConfig(const std::string& lines) { return "[language]\r\n" + lines; }

// Five names have a code but only four have a language file. Italian is thus a known language that
// lists nothing, while a name missing here, such as Klingon, has no code at all.
const std::string kShortForms = ShortForms(
    ShortForm("English", "en-us") + ShortForm("German", "de-de") + ShortForm("French", "fr-fr") +
    ShortForm("Spanish", "es-es") + ShortForm("Italian", "it-it"));

// What the host's multi-device manager reports, or that the host has none.
struct HostNames {
  // By default the host has a manager, so a section applies only when its name is D1 for a device
  // or C1 for customize.
  bool manager = true;
  std::string device = "D1";
  std::string customize = "C1";
};
// With manager false, RunCases never looks at the two names.
const HostNames kNoManager{false, "", ""};

// One set of files, the host's names and the expected list. The cases use designated initializers,
// which must follow the order of these fields, and a field left out takes its default.
struct ConfigCase {
  const char* what = "";
  // In the three optional files no value means that the file does not exist, which is not the same
  // case as a file written without content.
  std::optional<std::string> config = std::nullopt;  // LocaleMgrConfig.xml
  std::optional<std::string> sysConfig = std::nullopt;
  // Present unless a case says otherwise, because without this table no language name leads to a
  // code.
  std::optional<std::string> shortForms = kShortForms;  // LangAreaForShort.xml
  HostNames names = HostNames{};
  // A case that leaves this out expects that no language is listed, not that the list goes
  // unchecked.
  Names listed = {};
};

// Brings one file to the state the case asks for, whatever the case before it left there.
void Put(const InstallTree& tree, const std::string& relative,
         const std::optional<std::string>& bytes) {
  if (bytes) {
    tree.Write(relative, *bytes);
  } else {
    // Needed because the cases share one tree: a configuration from an earlier case would
    // otherwise filter the languages of this one.
    tree.Remove(relative);
  }
}

// Starts a fresh service for each case and compares its language list.
void RunCases(const InstallTree& tree, std::span<const ConfigCase> cases) {
  // Written once for all cases, since the cases differ only in the configuration files and the
  // host. A language missing from the result was therefore filtered out and not absent.
  WriteFrameLanguage(tree, "_en-us", "English");
  WriteFrameLanguage(tree, "_de-de", "Deutsch");
  WriteFrameLanguage(tree, "_fr-fr", "Français");
  WriteFrameLanguage(tree, "_es-es", "Español");
  for (const ConfigCase& c : cases) {
    // Adds the label to each failure in this pass, including the assertion on the session.
    SCOPED_TRACE(c.what);
    Put(tree, "Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml", c.config);
    Put(tree, "SysConfig.dat", c.sysConfig);
    Put(tree, "LangAreaForShort.xml", c.shortForms);
    // A new host for each case, so that neither names nor a stopped service carry over. It is
    // declared before the session and so outlives it.
    FakeHost host;
    if (c.names.manager) {
      // Set before the session starts, so the service finds these names from its first query on.
      host.devices.deviceName = c.names.device;
      host.devices.customizeName = c.names.customize;
    } else {
      // Here the manager is not merely nameless: the host no longer serves it when the plug-in
      // starts.
      host.StopServing(published::kMultiDeviceMgrGuid, published::kMultiDeviceMgrServiceId);
    }
    auto session = tree.Start(host);
    ASSERT_TRUE(session->ok());
    EXPECT_EQ(ListedNames(session->service), c.listed);
  }
}

}  // namespace

// The cases together pin down one walk through the file: the first common, then the devices after
// it, then the customize sections after the last device. Each step starts where the one before it
// ended, so a section standing too early is passed over.
TREE_TEST(LanguageConfig, SectionsApplyInDocumentOrder) {
  // Used twice with opposite results. Without a manager, common gives English, the two unnamed
  // devices add German and French, and the unnamed customize removes English: Deutsch and Français
  // remain. With device D1 only the Spanish section joins English.
  const std::string unnamedSections =
      Common(ListItem("English")) + "<device>" + List(ListItem("German")) + "</device>" +
      Device("", ListItem("French")) + Device("D1", ListItem("Spanish")) + "<customize>" +
      List(Rem("English")) + "</customize>";
  // Each section uses a language of its own where it can, so the list shows which sections were
  // read. In the case with D2, the device search runs past the first customize to D2, which does
  // not match; the customize search starts behind it, so Spanish is added and French is not.
  const ConfigCase cases[] = {
      {.what = "no configuration: every language", .listed = kAll},
      {.what = "common alone",
       .config = Config(Common(ListItem("English") + ListItem("German"))),
       .listed = {"Deutsch", "English"}},
      {.what = "a configured language without a file adds nothing",
       .config = Config(Common(ListItem("English") + ListItem("Italian"))),
       .listed = {"English"}},
      {.what = "only the first common and its first LanguageList are read",
       .config = Config("<common>" + List(ListItem("English")) + List(ListItem("German")) +
                        "</common>" + Common(ListItem("French"))),
       .listed = {"English"}},
      {.what = "the matching device applies",
       .config = Config(Common(ListItem("English")) + Device("D1", ListItem("German"))),
       .listed = {"Deutsch", "English"}},
      {.what = "a device name differing in letter case does not apply",
       .config = Config(Common(ListItem("English")) + Device("d1", ListItem("German"))),
       .listed = {"English"}},
      {.what = "a device name with a trailing blank does not apply",
       .config = Config(Common(ListItem("English")) + Device("D1 ", ListItem("German"))),
       .listed = {"English"}},
      {.what = "without a multi-device manager only unnamed sections apply",
       .config = Config(unnamedSections),
       .names = kNoManager,
       .listed = {"Deutsch", "Français"}},
      {.what = "with a multi-device manager unnamed sections do not apply",
       .config = Config(unnamedSections),
       .listed = {"English", "Español"}},
      {.what = "a device before common is never seen",
       .config = Config(Device("D1", ListItem("German")) + Common(ListItem("English"))),
       .listed = {"English"}},
      {.what = "without common the device search starts at the first element",
       .config = Config(Device("D1", ListItem("German"))),
       .listed = {"Deutsch"}},
      {.what = "two matching devices both apply, in order",
       .config = Config(Common(ListItem("English")) + Device("D1", ListItem("German")) +
                        Device("D1", Rem("English"))),
       .listed = {"Deutsch"}},
      {.what = "a device without LanguageList changes nothing and the search goes on",
       .config = Config(Common(ListItem("English")) + "<device name=\"D1\">" + ListItem("German") +
                        "</device>" + Customize("C1", ListItem("French"))),
       .listed = {"English", "Français"}},
      {.what = "customize overrides the device entries",
       .config =
           Config(Common(ListItem("English")) + Device("D1", Rem("English") + ListItem("German")) +
                  Customize("C1", ListItem("English") + Rem("German"))),
       .listed = {"English"}},
      {.what = "a customize before the last device, matching or not, is never seen",
       .config = Config(Common(ListItem("English")) + Customize("C1", ListItem("French")) +
                        Device("D2", ListItem("German")) + Customize("C1", ListItem("Spanish"))),
       .listed = {"English", "Español"}},
      {.what = "without a device the customize search starts after common",
       .config = Config(Customize("C1", ListItem("French")) + Common(ListItem("English")) +
                        Customize("C1", ListItem("German"))),
       .listed = {"Deutsch", "English"}},
      {.what = "a customize name differing in letter case does not apply",
       .config = Config(Common(ListItem("English")) + Customize("c1", ListItem("German"))),
       .listed = {"English"}},
  };
  // The files are rewritten for each case, so the order of the cases does not matter.
  RunCases(tree, cases);
}

TREE_TEST(LanguageConfig, OnlyTheExactActionRemRemoves) {
  // French is left out on purpose of the base. With a misspelt action French then appears in the
  // list, which shows that the item was taken as an addition; with German, adding and ignoring
  // would look the same.
  const std::string base = Common(ListItem("English") + ListItem("German"));
  // The comparison is exact in letter case and blanks, and it counts only in device and customize
  // sections. In common the action has no effect, so the last case lists English although its item
  // says rem.
  const ConfigCase cases[] = {
      {.what = "rem", .config = Config(base + Device("D1", Rem("German"))), .listed = {"English"}},
      {.what = "rem in customize",
       .config = Config(base + Customize("C1", Rem("English"))),
       .listed = {"Deutsch"}},
      {.what = "Rem",
       .config = Config(base + Device("D1", ListItem("French", "Rem"))),
       .listed = {"Deutsch", "English", "Français"}},
      {.what = "REM",
       .config = Config(base + Device("D1", ListItem("French", "REM"))),
       .listed = {"Deutsch", "English", "Français"}},
      {.what = "rem with a blank",
       .config = Config(base + Device("D1", ListItem("French", "rem "))),
       .listed = {"Deutsch", "English", "Français"}},
      {.what = "remove",
       .config = Config(base + Device("D1", ListItem("French", "remove"))),
       .listed = {"Deutsch", "English", "Français"}},
      {.what = "empty action",
       .config = Config(base + Device("D1", ListItem("French", ""))),
       .listed = {"Deutsch", "English", "Français"}},
      {.what = "removing a language that is not there",
       .config = Config(base + Device("D1", Rem("Spanish"))),
       .listed = {"Deutsch", "English"}},
      {.what = "a common item with action rem adds",
       .config = Config(Common(Rem("English"))),
       .listed = {"English"}},
  };
  RunCases(tree, cases);
}

TREE_TEST(LanguageConfig, FallbackListIsReadOnlyWhenTheConfigurationYieldsNothing) {
  // 151 is odd, so each run of 256 bytes holds every byte value once. The section header needs the
  // letter a twice within ten bytes, so the garbage cannot contain one.
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 151 + 7) % 256);
  // Well-formed and with a matching device, yet no language is left at the end. This is what leads
  // on to the fallback list, just as a missing file does.
  const std::string everythingRemoved =
      Config(Common(ListItem("English")) + Device("D1", Rem("English")));
  // Two outcomes look alike but differ: with no code at all the filter is off and every language
  // is listed, while one empty code keeps it on and matches no file. That is why Klingon in the
  // configuration lists nothing and also keeps SysConfig.dat from being read. In the list of
  // eleven names the nine Italian entries only keep the count going, so name10 and name11 are
  // reached.
  const ConfigCase cases[] = {
      {.what = "everything removed: the fallback list is used",
       .config = everythingRemoved,
       .sysConfig = SysConfig("name1=French\r\nname2=Spanish\r\n"),
       .listed = {"Español", "Français"}},
      {.what = "no configuration file: the fallback list is used",
       .sysConfig = SysConfig("name1=German\r\n"),
       .listed = {"Deutsch"}},
      {.what = "the list ends at the first missing number",
       .sysConfig = SysConfig("name1=German\r\nname3=French\r\n"),
       .listed = {"Deutsch"}},
      {.what = "the list ends at the first empty value",
       .sysConfig = SysConfig("name1=German\r\nname2=\r\nname3=French\r\n"),
       .listed = {"Deutsch"}},
      {.what = "the tenth name and those after it count on in decimal",
       .sysConfig = SysConfig("name1=Italian\r\nname2=Italian\r\nname3=Italian\r\nname4=Italian\r\n"
                              "name5=Italian\r\nname6=Italian\r\nname7=Italian\r\nname8=Italian\r\n"
                              "name9=Italian\r\nname10=German\r\nname11=French\r\n"),
       .listed = {"Deutsch", "Français"}},
      {.what = "no first name: every language",
       .sysConfig = SysConfig("name2=German\r\n"),
       .listed = kAll},
      {.what = "not read while the configuration yields a language",
       .config = Config(Common(ListItem("English"))),
       .sysConfig = SysConfig("name1=German\r\n"),
       .listed = {"English"}},
      {.what = "a language named twice has one code",
       .config =
           Config(Common(ListItem("English") + ListItem("English")) + Device("D1", Rem("English"))),
       .sysConfig = SysConfig("name1=German\r\n"),
       .listed = {"Deutsch"}},
      {.what = "an unknown name adds the empty code: the filter is on and lists nothing",
       .config = Config(Common(ListItem("Klingon"))),
       .sysConfig = SysConfig("name1=German\r\n"),
       .listed = {}},
      {.what = "an unknown name in the fallback list lists nothing for it",
       .sysConfig = SysConfig("name1=Klingon\r\nname2=German\r\n"),
       .listed = {"Deutsch"}},
      {.what = "binary garbage: no list, every language",
       .config = everythingRemoved,
       .sysConfig = garbage,
       .listed = kAll},
  };
  RunCases(tree, cases);
}

// The fallback list is read by the profile rules, the file once for every name: each name is
// what a reading of its key alone gives.
TREE_TEST(LanguageConfig, FallbackListFollowsTheProfileRules) {
  // Cut to 259 characters this is 250 L and 9 M. The short-form table holds both lengths with
  // different codes, so the language listed tells which one was looked up: Français for the cut
  // name, Español for the whole.
  const std::string longName = std::string(250, 'L') + std::string(50, 'M');  // 300 characters
  // The file has name10 first, then name1, name11 and the rest, so a reader that relied on the
  // order of lines would stop too early.
  std::string twelve = "name10=French\r\nname1=German\r\nname11=Spanish\r\n";
  // Fills the numbers 2 to 9 with a name that has no code. It lists nothing but is not an empty
  // value, so the count goes on to 10 and 11.
  for (int n = 2; n <= 9; ++n) twelve += "name" + std::to_string(n) + "=Klingon\r\n";
  // Each value is the first match in the first [language] section, whatever follows. A bare name2
  // line therefore counts as an empty value and ends the list, although name2=French stands below
  // it, and a second [language] section cannot supply a missing name2.
  const ConfigCase cases[] = {
      {.what = "names and section in any letter case",
       .sysConfig = "[LANGUAGE]\r\nNAME1=French\r\nName2=German\r\n",
       .listed = {"Deutsch", "Français"}},
      {.what = "a key given twice: the first one counts",
       .sysConfig = SysConfig("name1=German\r\nNAME1=French\r\nname2=Spanish\r\n"),
       .listed = {"Deutsch", "Español"}},
      {.what = "a key without a value first ends the list there",
       .sysConfig = SysConfig("name1=German\r\nname2\r\nname2=French\r\n"),
       .listed = {"Deutsch"}},
      {.what = "more than nine names, in any order in the file",
       .sysConfig = SysConfig(twelve),
       .listed = {"Deutsch", "Español", "Français"}},
      {.what = "blanks and one pair of quotes taken off",
       .sysConfig = SysConfig("  name1 \t= \"German\"  \r\nname2='French'\r\n"),
       .listed = {"Deutsch", "Français"}},
      {.what = "a value over 259 characters is cut to 259",
       .sysConfig = SysConfig("name1=" + longName + "\r\n"),
       .shortForms =
           ShortForms(ShortForm(longName, "es-es") + ShortForm(longName.substr(0, 259), "fr-fr")),
       .listed = {"Français"}},
      {.what = "only the first section of the name is read",
       .sysConfig = SysConfig("name1=German\r\n[other]\r\nname2=French\r\n[language]\r\n"
                              "name2=Spanish\r\n"),
       .listed = {"Deutsch"}},
      {.what = "a line starting with ; is no name2",
       .sysConfig = SysConfig("name1=German\r\n;name2=French\r\n"),
       .listed = {"Deutsch"}},
  };
  RunCases(tree, cases);
}

TREE_TEST(LanguageConfig, ShortFormsComeFromTheFirstExactlyMatchingItem) {
  // A language name is used whole: neither cut to 127 bytes nor ignored.
  std::string longName;
  while (longName.size() < 150) longName += "é";
  // The letter é takes two bytes, so the full name is 75 letters in 150 bytes, and these 126 bytes
  // are 63 whole letters.
  const std::string cutOnCharacter = longName.substr(0, 126);
  // One byte more splits the 64th letter and leaves its lead byte alone at the end.
  const std::string cutOnByte = longName.substr(0, 127);
  // For the long name, each possible treatment has its own code: de-de for a cut between letters,
  // fr-fr for a cut at byte 127 and es-es for the whole name. Only Español in the list proves that
  // nothing was cut.
  const ConfigCase cases[] = {
      {.what = "the first item for a name wins",
       .config = Config(Common(ListItem("English"))),
       .shortForms = ShortForms(ShortForm("English", "de-de") + ShortForm("English", "en-us")),
       .listed = {"Deutsch"}},
      {.what = "an empty first item gives the empty code",
       .config = Config(Common(ListItem("English"))),
       .shortForms = ShortForms(ShortForm("English", "") + ShortForm("English", "en-us")),
       .listed = {}},
      {.what = "lang is compared in letter case",
       .config = Config(Common(ListItem("English"))),
       .shortForms = ShortForms(ShortForm("english", "en-us") + ShortForm("German", "de-de")),
       .listed = {}},
      {.what = "non-ASCII names, written as character references in the configuration",
       .config = Config(Common(ListItem("Fran&#231;ais"))),
       .shortForms = Ansi(ShortForms(ShortForm("Français", "fr-fr"))),
       .listed = {"Français"}},
      {.what = "only the first module is read",
       .config = Config(Common(ListItem("English"))),
       .shortForms =
           "<zeltdoc><module/><module>" + ShortForm("English", "en-us") + "</module></zeltdoc>",
       .listed = {}},
      {.what = "a name longer than 127 bytes is used whole",
       .config = Config(Common(ListItem(longName))),
       .shortForms = Ansi(ShortForms(ShortForm(cutOnCharacter, "de-de") +
                                     ShortForm(cutOnByte, "fr-fr") + ShortForm(longName, "es-es"))),
       .listed = {"Español"}},
  };
  RunCases(tree, cases);
}

TREE_TEST(LanguageConfig, UnusableFilesAreSkipped) {
  // English can come only from the configuration and German only from the fallback list, so the
  // result names the file that was used.
  const std::string common = Config(Common(ListItem("English")));
  const std::string fallback = SysConfig("name1=German\r\n");
  // The two files fail differently. An unusable configuration yields no code, so the fallback list
  // takes over and Deutsch appears. An unusable short-form table still leaves English configured,
  // but with an empty code that matches no file, so nothing is listed.
  const ConfigCase cases[] = {
      {.what = "configuration not well-formed",
       .config = "<zeltdoc>" + Common(ListItem("English")),
       .sysConfig = fallback,
       .listed = {"Deutsch"}},
      {.what = "configuration with another root",
       .config = "<config>" + Common(ListItem("English")) + "</config>",
       .sysConfig = fallback,
       .listed = {"Deutsch"}},
      {.what = "empty configuration", .config = "", .sysConfig = fallback, .listed = {"Deutsch"}},
      {.what = "common without LanguageList",
       .config = Config("<common>" + ListItem("English") + "</common>"),
       .sysConfig = fallback,
       .listed = {"Deutsch"}},
      {.what = "short forms missing: every code is empty",
       .config = common,
       .shortForms = std::nullopt,
       .listed = {}},
      {.what = "short forms not well-formed",
       .config = common,
       .shortForms = "<zeltdoc><module>" + ShortForm("English", "en-us"),
       .listed = {}},
      {.what = "short forms with another root",
       .config = common,
       .shortForms = "<table><module>" + ShortForm("English", "en-us") + "</module></table>",
       .listed = {}},
      {.what = "short forms without module",
       .config = common,
       .shortForms = "<zeltdoc>" + ShortForm("English", "en-us") + "</zeltdoc>",
       .listed = {}},
  };
  RunCases(tree, cases);
}
