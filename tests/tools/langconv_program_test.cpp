// langconv run as a translator runs it, on Linux and on Windows alike, on the sample
// installation under a folder whose name is not ASCII: export, the exported files edited as a
// Windows editor saves them and imported back, then answered by the real service through
// localehost; merge; the pseudo languages in a host; the error exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install_tree.h"
#include "tool_tree.h"

using namespace lmtest;

namespace {

// Each name serves as the folder and as the beginning of the file names in it, which is how the
// loops below build their paths.
const std::vector<std::string> kModules = {"Editor", "LocaleMgrPlugin", "XFramePlugin"};
// The sample's translations: English is the source, exported as none.
const std::vector<std::string> kCodes = {"_ar-kw", "_de-de", "_fr-fr",
                                         "_he-il", "_ja-jp", "_pt-br"};

// The bytes with every line ending in CR LF, as an editor on Windows saves them.
std::string WithCrLf(const std::string& bytes) {
  // The input must have plain line feeds: "a\nb\n", 4 bytes, becomes "a\r\nb\r\n", 6 bytes, while
  // a CR LF already there would become CR CR LF. A last line without a line feed stays as it is.
  std::string out;
  for (const char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// True when every line feed of the bytes ends a CR LF pair.
bool AllCrLf(const std::string& bytes) {
  // A line feed at position 0 has nothing before it and is tested first, so that at - 1 cannot
  // wrap. Bytes without a line feed give true, and a CR standing alone goes unnoticed.
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
    if (at == 0 || bytes[at - 1] != '\r') return false;
  }
  return true;
}

// `text` with its first `from` replaced by `to`; fails the test when there is none.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  // EXPECT, because an ASSERT returns without a value and cannot stand in a function that returns
  // a string. The text then comes back unchanged, as replace at npos would throw.
  EXPECT_NE(at, std::string::npos) << "no " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// What the sample's localehost answers for an id of a module, without its line end.
std::string Answer(const InstallTree& tree, const std::string& id, const std::string& module) {
  // Every answer comes from a new localehost process, so the language chosen by an earlier Switch
  // has to outlive the process that set it.
  const ProgramResult run = RunTool(tree, "localehost", {"get", id, "--module", module});
  EXPECT_EQ(run.status, 0) << run.output;
  // One line feed at most is taken off, so a text that ends in a line feed of its own keeps it.
  return run.output.ends_with('\n') ? run.output.substr(0, run.output.size() - 1) : run.output;
}

// `language` is the display name, such as "Deutsch", not the code. A failed ASSERT leaves this
// function only, and the calling test goes on.
void Switch(const InstallTree& tree, const std::string& language) {
  const ProgramResult run = RunTool(tree, "localehost", {"switch", language});
  ASSERT_EQ(run.status, 0) << run.output;
}

}  // namespace

// The whole round trip on one tree: export, edits under new names, a dry run, the import, and the
// answers of localehost. A second part exports a single module whose name is not ASCII.
TREE_TEST(LangconvProgram, ExportedFilesEditedOnWindowsComeBackThroughTheService) {
  InstallToolsWithSample(tree);
  const std::string root = Arg(tree, kSample);
  const std::string out = kOutside + "/export";
  const ProgramResult exported =
      RunTool(tree, "langconv", {"export", "--root", root, "--out", Arg(tree, out)});
  ASSERT_EQ(exported.status, 0) << exported.output;
  EXPECT_TRUE(Contains(exported.output,
                       "Editor _de-de: 10 translated, 0 fuzzy, 0 untranslated of 10 messages\n"))
      << exported.output;
  // The sample has no Japanese file for Editor, yet the language is exported with its 10 messages
  // untranslated, so that a translator has something to fill in.
  EXPECT_TRUE(Contains(exported.output,
                       "Editor _ja-jp: 0 translated, 0 fuzzy, 10 untranslated of 10 messages\n"))
      << exported.output;
  // One template per module and two files per language: 3 times (1 + 6 * 2), 39 files in all.
  for (const std::string& module : kModules) {
    ExpectNoCarriageReturn(tree, out + "/" + module + "/" + module + ".pot");
    for (const std::string& code : kCodes) {
      ExpectNoCarriageReturn(tree, out + "/" + module + "/" + module + code + ".po");
      ExpectNoCarriageReturn(tree, out + "/" + module + "/" + module + code + ".xlf");
    }
  }
  const std::string po = tree.Read(out + "/Editor/Editor_de-de.po");
  // These header lines tell import which module and language a PO is for. The edited copy gets
  // another name below and must still find its target.
  EXPECT_TRUE(Contains(po, "\"X-Module: Editor\\n\"\n\"X-Language-Code: _de-de\\n\"\n")) << po;

  // The German PO and the French XLIFF, edited and saved with CR LF line ends under new names.
  const std::string editedPo = kOutside + "/bearbeitet ü/Editor_de-de ü.po";
  // The replacement runs before the line ends are changed. For the XLIFF below this order is
  // needed, since its search text spans a plain line feed.
  tree.Write(editedPo, WithCrLf(Replaced(po, "msgstr \"Texteditor\"",
                                         "msgstr \"Textbearbeitung – ü 中文\"")));
  // This name gives neither the module nor the language code, so both have to come from inside the
  // XLIFF.
  const std::string editedXliff = kOutside + "/bearbeitet ü/Éditeur.xlf";
  tree.Write(editedXliff,
             WithCrLf(Replaced(tree.Read(out + "/Editor/Editor_fr-fr.xlf"),
                               "Le document « <ph id=\"1\">%s</ph> » contient des modifications "
                               "non enregistrées.\nLes enregistrer avant de fermer ?",
                               "« <ph id=\"1\">%s</ph> » a changé.\nL'enregistrer ?")));
  // Kept to show that the dry run leaves the language file byte for byte as it was.
  const std::string before = tree.Read(kSample + "/Plugins/Editor/Editor_de-de.lang");
  const ProgramResult dry =
      RunTool(tree, "langconv", {"import", "--root", root, "--dry-run", Arg(tree, editedPo)});
  EXPECT_EQ(dry.status, 0) << dry.output;
  // The dry run says "for" where the real import says "to", and it prints no line of counts.
  EXPECT_EQ(dry.output, Arg(tree, editedPo) + ": 11 texts for Plugins/Editor/Editor_de-de.lang\n");
  EXPECT_EQ(tree.Read(kSample + "/Plugins/Editor/Editor_de-de.lang"), before);

  const ProgramResult imported = RunTool(
      tree, "langconv", {"import", "--root", root, Arg(tree, editedPo), Arg(tree, editedXliff)});
  ASSERT_EQ(imported.status, 0) << imported.output;
  // The whole output is compared, so the files have to be reported in the order of the arguments.
  // Texts and messages are counted apart: the German file gets 11 texts for 10 messages.
  EXPECT_EQ(imported.output,
            Arg(tree, editedPo) + ": 11 texts to Plugins/Editor/Editor_de-de.lang\n" +
                Arg(tree, editedPo) + ": 10 translated, 0 fuzzy, 0 untranslated of 10 messages\n" +
                Arg(tree, editedXliff) + ": 12 texts to Plugins/Editor/Editor_fr-fr.lang\n" +
                Arg(tree, editedXliff) +
                ": 10 translated, 0 fuzzy, 0 untranslated of 10 messages\n");
  // The edited files came in with CR LF, and none of those CRs may reach the language files.
  ExpectNoCarriageReturn(tree, kSample + "/Plugins/Editor/Editor_de-de.lang");
  ExpectNoCarriageReturn(tree, kSample + "/Plugins/Editor/Editor_fr-fr.lang");

  Switch(tree, "Deutsch");
  EXPECT_EQ(Answer(tree, "IDS_TITLE", "Editor"), "Textbearbeitung – ü 中文");
  EXPECT_EQ(Answer(tree, "IDS_MENU_SAVE", "Editor"), "&Speichern") << "the others kept";
  Switch(tree, "Français");
  // localehost shows a line feed as \n and a carriage return as \r.
  EXPECT_EQ(Answer(tree, "IDS_UNSAVED_CHANGES", "Editor"), "« %s » a changé.\nL'enregistrer ?");
  // The edit touched one French text only, and the title has to come through the import as it was.
  EXPECT_EQ(Answer(tree, "IDS_TITLE", "Editor"), "Éditeur de texte");

  // A module whose name is not ASCII, picked by a UTF-8 argument.
  tree.Write(kSample + "/Plugins/Küche/Küche_en-us.lang",
             "<zeltdoc><module><item name=\"IDS_A\">Oven</item></module></zeltdoc>");
  tree.Write(kSample + "/Plugins/Küche/Küche_de-de.lang",
             "<zeltdoc><module><item name=\"IDS_A\">Ofen</item></module></zeltdoc>");
  // A folder of its own: the first export has already made an Editor folder in the other one, so
  // the last check below would fail there.
  const std::string only = kOutside + "/Küche";
  const ProgramResult kitchen =
      RunTool(tree, "langconv",
              {"export", "--po", "--module", "Küche", "--root", root, "--out", Arg(tree, only)});
  EXPECT_EQ(kitchen.status, 0) << kitchen.output;
  EXPECT_TRUE(Contains(kitchen.output,
                       "Küche _de-de: 1 translated, 0 fuzzy, 0 untranslated of 1 message\n"))
      << kitchen.output;
  EXPECT_FALSE(Contains(kitchen.output, "Editor")) << kitchen.output;
  EXPECT_TRUE(Contains(tree.Read(only + "/Küche/Küche_de-de.po"),
                       "msgctxt \"IDS_A\"\nmsgid \"Oven\"\nmsgstr \"Ofen\"\n"));
  EXPECT_FALSE(tree.Exists(only + "/Küche/Küche_de-de.xlf")) << "--po writes PO only";
  EXPECT_FALSE(tree.Exists(only + "/Editor"));
}

// A PO saved with CR LF is merged in place with a changed English file. Its translations are kept,
// marked fuzzy or set aside as obsolete.
TREE_TEST(LangconvProgram, MergeBringsAWindowsEditedPoUpToDate) {
  InstallToolsWithSample(tree);
  const std::string root = Arg(tree, kSample);
  const std::string out = kOutside + "/export";
  ASSERT_EQ(
      RunTool(tree, "langconv", {"export", "--po", "--root", root, "--out", Arg(tree, out)}).status,
      0);
  const std::string po = kOutside + "/Editor_de-de ü.po";
  tree.Write(po, WithCrLf(tree.Read(out + "/Editor/Editor_de-de.po")));
  // The English file changes: one id gone, one text changed, one id new.
  tree.Write(kSample + "/Plugins/Editor/Editor_en-us.lang",
             "<zeltdoc><module><item name=\"IDS_TITLE\">Text Editor</item>"
             "<item name=\"IDS_MENU_SAVE\">&amp;Save now</item><item name=\"IDS_NEW\">New</item>"
             "</module></zeltdoc>");
  const ProgramResult merged = RunTool(tree, "langconv", {"merge", "--root", root, Arg(tree, po)});
  ASSERT_EQ(merged.status, 0) << merged.output;
  // Of the module's 10 messages IDS_TITLE is unchanged, IDS_MENU_SAVE has a new text and becomes
  // fuzzy, and the other 8 are gone from the English file. IDS_NEW is the one new message.
  EXPECT_EQ(merged.output, Arg(tree, po) + ": 1 new, 1 fuzzy, 8 newly obsolete\n");
  const std::string text = tree.Read(po);
  // A fuzzy message keeps its old translation and shows the old English in "#|" lines. An obsolete
  // one stays in the file behind "#~", so no translation is lost. The "&amp;" of the language file
  // is a plain "&" in the PO.
  for (const std::string& part : std::vector<std::string>{
           "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"Texteditor\"\n",
           "#, fuzzy\n#| msgctxt \"IDS_MENU_SAVE\"\n#| msgid \"&Save\"\nmsgctxt "
           "\"IDS_MENU_SAVE\"\nmsgid \"&Save now\"\n"
           "msgstr \"&Speichern\"\n",
           "msgctxt \"IDS_NEW\"\nmsgid \"New\"\nmsgstr \"\"\n",
           "#~ msgctxt \"IDS_STATUS_READY\"\n#~ msgid \"Ready\"\n#~ msgstr \"Bereit\"\n"}) {
    EXPECT_TRUE(Contains(text, part)) << "no\n" << part << "\nin\n" << text;
  }
  // Merge writes the PO anew with plain line feeds, although it was read with CR LF.
  ExpectNoCarriageReturn(tree, po);
}

TREE_TEST(LangconvProgram, PseudoLanguagesRegisteredInWindowsEditedFilesReachAHost) {
  InstallToolsWithSample(tree);
  // The order matters: index 0 is the table of short names and index 1 the language configuration
  // in the checks below.
  const std::vector<std::string> registers = {
      kSample + "/LangAreaForShort.xml", kSample + "/Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml"};
  // Both files are turned to CR LF before the tool sees them, so that its added lines have to
  // follow the line ends it finds.
  for (const std::string& file : registers) tree.Write(file, WithCrLf(tree.Read(file)));

  const std::string root = Arg(tree, kSample);
  const ProgramResult pseudo = RunTool(tree, "langconv", {"pseudo", "--register", "--root", root});
  ASSERT_EQ(pseudo.status, 0) << pseudo.output;
  for (const std::string& part : std::vector<std::string>{
           "Plugins/Editor/Editor_qps-ploc.lang: 11 texts\n",
           "Plugins/XFramePlugin/XFramePlugin_qps-plocm.lang: 17 texts\n",
           "offered: Pseudo (_qps-ploc)\noffered: Pseudo Mirrored (_qps-plocm)\n"}) {
    EXPECT_TRUE(Contains(pseudo.output, part)) << "no\n" << part << "\nin\n" << pseudo.output;
  }
  // The new language files get plain line feeds, in contrast to the two registers, which keep
  // their CR LF.
  for (const std::string code : {"_qps-ploc", "_qps-plocm"}) {
    for (const std::string& module : kModules) {
      ExpectNoCarriageReturn(tree, kSample + "/Plugins/" + module + "/" + module + code + ".lang");
    }
  }
  const std::string shortForms = tree.Read(registers[0]);
  // The new entries come last in the list, directly before its closing tag, and indented. The
  // short form drops the leading underscore: _qps-ploc is entered as qps-ploc.
  EXPECT_TRUE(Contains(shortForms,
                       "    <item lang=\"Pseudo\">qps-ploc</item>\r\n"
                       "    <item lang=\"Pseudo Mirrored\">qps-plocm</item>\r\n"
                       "  </module>\r\n"))
      << shortForms;
  const std::string config = tree.Read(registers[1]);
  EXPECT_TRUE(Contains(config,
                       "      <item name=\"Pseudo\"/>\r\n"
                       "      <item name=\"Pseudo Mirrored\"/>\r\n"
                       "    </LanguageList>\r\n  </common>\r\n"))
      << config;
  // The parts above cover the added lines only; this covers every line of both files.
  for (const std::string& file : registers) {
    EXPECT_TRUE(AllCrLf(tree.Read(file))) << file << " got a line without its CR";
  }
  // Registered once only.
  ASSERT_EQ(RunTool(tree, "langconv", {"pseudo", "--register", "--root", root}).status, 0);
  // The second run has to recognise its own entries: both files are compared byte for byte with
  // their state after the first.
  EXPECT_EQ(tree.Read(registers[0]), shortForms);
  EXPECT_EQ(tree.Read(registers[1]), config);

  // Only the length of this text is used, as the measure for the pseudo texts.
  const std::string english =
      "The document \"%s\" has unsaved changes.\\nSave them before closing?";
  const struct {
    std::string name;
    std::string code;
    std::string layout;
  } cases[] = {{"Pseudo", "_qps-ploc", "left-to-right"},
               {"Pseudo Mirrored", "_qps-plocm", "right-to-left"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Switch(tree, c.name);
    const ProgramResult info = RunTool(tree, "localehost", {"--json", "info"});
    EXPECT_TRUE(Contains(info.output, "\"language\": \"" + c.code + "\"")) << info.output;
    EXPECT_TRUE(Contains(info.output, "\"layout\": \"" + c.layout + "\"")) << info.output;
    const std::string answer = Answer(tree, "IDS_UNSAVED_CHANGES", "Editor");
    // The placeholder has to survive the accenting, or the caller could no longer put the
    // document's name in.
    EXPECT_TRUE(Contains(answer, "%s")) << answer;
    EXPECT_TRUE(Contains(answer, "\n")) << "the line feed is kept: " << answer;
    EXPECT_FALSE(Contains(answer, "document")) << "letters are accented: " << answer;
    // Sizes are in bytes: the English has 65, and 65 * 4 / 3 is 86 in whole numbers, so an answer
    // needs 87 or more. Multiplying first matters, as 4 / 3 alone would be 1. Accented letters
    // take more than one byte in UTF-8 and add to the size.
    EXPECT_GT(answer.size(), english.size() * 4 / 3) << answer;
  }
}

// A new language in one command: its XFramePlugin file, registered where the configuration
// lists languages (the common list, or SysConfig.dat's when that is the one in use), offered by
// localehost, its captions the English texts until translated; a code or name the tree has, or
// one the configuration could not hold, is refused and nothing changes.
TREE_TEST(LangconvProgram, AddedLanguagesAreOffered) {
  InstallToolsWithSample(tree);
  const std::string root = Arg(tree, kSample);
  const std::vector<std::string> configuration = {
      kSample + "/LangAreaForShort.xml", kSample + "/Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml",
      kSample + "/SysConfig.dat"};
  // Reads the three files anew at each call, so one comparison of two results shows whether the
  // configuration changed.
  const auto snapshot = [&] {
    std::vector<std::string> files;
    for (const std::string& file : configuration) files.push_back(tree.Read(file));
    return files;
  };
  const auto before = snapshot();
  // The refusals cover a code already there, also in other letter case; a code without its
  // underscore; a display name and a short name already taken; a name that is not ASCII with no
  // --short-name to stand in for it; and a tab in the name.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } refused[] = {
      {{"_de-de", "--name", "Tedesco"}, "XFramePlugin_de-de.lang is there"},
      {{"_DE-de", "--name", "Tedesco"}, "XFramePlugin_de-de.lang is there"},
      {{"de-de", "--name", "Tedesco"}, "the code \"de-de\""},
      {{"_it-it", "--name", "Deutsch"}, "has the display name \"Deutsch\" already"},
      {{"_it-it", "--name", "Italiano", "--short-name", "German"},
       "LangAreaForShort.xml names \"German\" already"},
      {{"_it-it", "--name", "Italiano ü"}, "the configuration name \"Italiano ü\" cannot be"},
      {{"_it-it", "--name", "a\tb", "--short-name", "Italian"}, "without control characters"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.message);
    std::vector<std::string> args = {"add-language", "--root", root};
    args.insert(args.end(), r.args.begin(), r.args.end());
    const ProgramResult run = RunTool(tree, "langconv", args);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, r.message)) << run.output;
    EXPECT_TRUE(Contains(run.output, "nothing written")) << run.output;
    // These cases have to run before the successful call below, which changes the configuration
    // and creates the very Italian file whose absence is checked here.
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(tree.Exists(kSample + "/Plugins/XFramePlugin/XFramePlugin_it-it.lang"));
  }

  const ProgramResult added = RunTool(
      tree, "langconv",
      {"add-language", "--root", root, "_it-it", "--name", "Italiano", "--short-name", "Italian"});
  ASSERT_EQ(added.status, 0) << added.output;
  // Of the 17 texts 2 are not marked as untranslated. IDS_LAYOUT_STYLE is one of them: it holds
  // the writing direction, not words to translate.
  EXPECT_EQ(added.output,
            "Plugins/XFramePlugin/XFramePlugin_it-it.lang: 17 texts, 15 untranslated\n"
            "Plugins/LocaleMgrPlugin/LocaleMgrPlugin_it-it.lang: 2 texts, 2 untranslated\n"
            "offered: Italiano (_it-it)\n");
  EXPECT_TRUE(Contains(RunTool(tree, "localehost", {"list"}).output, "Italiano"));
  Switch(tree, "Italiano");
  EXPECT_EQ(Answer(tree, "IDS_SKIPALL", "XFramePlugin"), "Skip All") << "the English text";
  const std::string file = tree.Read(kSample + "/Plugins/XFramePlugin/XFramePlugin_it-it.lang");
  EXPECT_TRUE(Contains(file, "<item name=\"IDS_OK\" untranslated=\"yes\">OK</item>")) << file;
  EXPECT_TRUE(Contains(file, "<item name=\"IDS_LAYOUT_STYLE\">LTR</item>")) << file;
  // The switch question's texts too, so that the new language starts with every file.
  const std::string question =
      tree.Read(kSample + "/Plugins/LocaleMgrPlugin/LocaleMgrPlugin_it-it.lang");
  EXPECT_TRUE(Contains(question,
                       "<item name=\"IDS_STR_PROMPT\" untranslated=\"yes\">Change language</item>"))
      << question;
  const ProgramResult checked = RunTool(
      tree, "langcheck", {"--root", root, "--language", "_it-it", "--module", "LocaleMgrPlugin"});
  // Only the missing-file kind is looked for; the exit status is left unchecked.
  EXPECT_FALSE(Contains(checked.output, "missing-file")) << checked.output;

  // Without a language configuration SysConfig.dat's list is the one in use: the name goes there.
  tree.Remove(kSample + "/Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml");
  const ProgramResult hebrew = RunTool(tree, "langconv",
                                       {"add-language", "--root", root, "_yi", "--name", "ייִדיש",
                                        "--short-name", "Yiddish", "--rtl"});
  ASSERT_EQ(hebrew.status, 0) << hebrew.output;
  EXPECT_TRUE(Contains(hebrew.output, "offered: ייִדיש (_yi)\n")) << hebrew.output;
  // SysConfig.dat gets the short name, while localehost offers the display name. That is how a
  // name outside ASCII gets in here, though "Italiano ü" without a short name was refused above.
  EXPECT_TRUE(Contains(tree.Read(kSample + "/SysConfig.dat"), "name3=Yiddish")) << "after German";
  EXPECT_TRUE(Contains(RunTool(tree, "localehost", {"list"}).output, "ייִדיש"));
  // --rtl sets this value; the Italian file, added without it, has LTR.
  EXPECT_TRUE(Contains(tree.Read(kSample + "/Plugins/XFramePlugin/XFramePlugin_yi.lang"),
                       "<item name=\"IDS_LAYOUT_STYLE\">RTL</item>"));
}

TREE_TEST(LangconvProgram, ErrorsGiveTheirExitStatusAndLeaveTheTreeAlone) {
  InstallToolsWithSample(tree);
  const std::string root = Arg(tree, kSample);
  const std::string nowhere = Arg(tree, kOutside + "/nirgendwo ü");
  // x.po does not exist either, but the folder given with --root is checked first, so the message
  // names the folder.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } usage[] = {
      {{}, "langconv: no command given\n"},
      {{"translate"}, "langconv: unknown command translate\n"},
      {{"import", "--root", root}, "langconv: import needs at least one file\n"},
      {{"export", "--root", root}, "langconv: export needs --out\n"},
      {{"pseudo", "--root", root, "--po"}, "langconv: unknown option --po for pseudo\n"},
      {{"merge", "--root"}, "langconv: --root needs a value\n"},
      {{"merge", "--root", nowhere, "x.po"}, "langconv: no directory " + nowhere + "\n"},
  };
  for (const auto& u : usage) {
    const ProgramResult run = RunTool(tree, "langconv", u.args);
    // 2 for a wrong command line, against 1 below for a file that cannot be used.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_TRUE(Contains(run.output, u.message + "usage: langconv export")) << u.message << "\nin\n"
                                                                            << run.output;
  }

  const std::string kNoSuchFile = ": No such file or directory\n";
  const std::string german = kSample + "/Plugins/Editor/Editor_de-de.lang";
  // One copy serves the whole loop, because none of the refused imports may touch the German file.
  const std::string before = tree.Read(german);
  const std::string header =
      "msgid \"\"\nmsgstr \"X-Module: Editor\\nX-Language-Code: _de-de\\n\"\n\n";
  // The bell character, U+0007, can be written in a PO as \a but is not allowed in XML 1.0, so it
  // has no form in a language file.
  const struct {
    const char* what;
    std::string file;
    std::string bytes;  // none: the file is not there
    std::string message;
  } refused[] = {
      {"a file that is not there", "fehlt ü.po", "", kNoSuchFile},
      {"a string without quotation marks", "kaputt.po",
       header + "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr Texteditor\n",
       ": 6: expected a string in quotation marks\n"},
      {"a module the tree lacks", "küche.po",
       "msgid \"\"\nmsgstr \"X-Module: Küche\\nX-Language-Code: _de-de\\n\"\n",
       ": the tree has no module Küche (X-Module); nothing written\n"},
      {"a template", "Editor.pot", "msgid \"\"\nmsgstr \"X-Module: Editor\\n\"\n",
       ": names no language (X-Language-Code, Language): a template? (--language CODE gives "
       "it)\n"},
      {"a text without a file form", "klingel.po",
       header + "msgctxt \"IDS_TITLE\"\nmsgid \"Text Editor\"\nmsgstr \"bell\\a\"\n", "U+0007"},
      {"XLIFF that is not well-formed", "kaputt.xlf", "<xliff version=\"2.0\"><file id=\"Editor\">",
       ": 1: not well-formed XML: "},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    const std::string file = kOutside + "/" + r.file;
    if (!r.bytes.empty()) tree.Write(file, WithCrLf(r.bytes));
    const ProgramResult run =
        RunTool(tree, "langconv", {"import", "--root", root, Arg(tree, file)});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Contains(run.output, Arg(tree, file))) << "names the file:\n" << run.output;
    EXPECT_TRUE(Contains(run.output, r.message)) << r.message << "\nin\n" << run.output;
    EXPECT_EQ(tree.Read(german), before);
  }

  // Output that cannot be written: a file where a folder of the export should be.
  tree.Write(kOutside + "/besetzt/Editor", "a file");
  const ProgramResult blocked = RunTool(tree, "langconv",
                                        {"export", "--po", "--module", "Editor", "--root", root,
                                         "--out", Arg(tree, kOutside + "/besetzt")});
  EXPECT_EQ(blocked.status, 1) << blocked.output;
  EXPECT_TRUE(Contains(blocked.output,
                       "/besetzt/Editor/Editor_de-de.po: not written: cannot create the folder: "))
      << blocked.output;
}

// The tree goes through several states in turn, and each step builds on the one before: one form
// compiled, then the whole tree, then a language file edited under its form, then files and forms
// made again together.
TREE_TEST(LangconvProgram, CompiledFormsAnswerUntilTheirFileIsEdited) {
  InstallToolsWithSample(tree);
  const std::string root = Arg(tree, kSample);
  const std::string german = kSample + "/Plugins/Editor/Editor_de-de.lang";
  Switch(tree, "Deutsch");
  // Taken before anything is compiled, so the later answers can be compared with what the language
  // file itself gives.
  const std::string before = Answer(tree, "IDS_MENU_OPEN", "Editor");

  const ProgramResult one = RunTool(
      tree, "langconv", {"compile", "--root", root, "--module", "Editor", "--language", "_de-de"});
  ASSERT_EQ(one.status, 0) << one.output;
  EXPECT_TRUE(one.output.starts_with("Plugins/Editor/Editor_de-de.lang.lmc: ")) << one.output;
  // One line of output for each compiled form, so a single line feed shows that both filters were
  // obeyed.
  EXPECT_EQ(std::count(one.output.begin(), one.output.end(), '\n'), 1) << one.output;
  EXPECT_TRUE(tree.Exists(german + ".lmc"));
  EXPECT_FALSE(tree.Exists(kSample + "/Plugins/Editor/Editor_fr-fr.lang.lmc"));
  EXPECT_EQ(Answer(tree, "IDS_MENU_OPEN", "Editor"), before);

  // Every file of the tree; one the library cannot read gets none, and the exit status says so.
  tree.Write(kSample + "/Plugins/Editor/Editor_fr-fr.lang", "<zeltdoc><module>");
  const ProgramResult all = RunTool(tree, "langconv", {"compile", "--root", root});
  EXPECT_EQ(all.status, 1) << all.output;
  EXPECT_TRUE(Contains(all.output, "Plugins/Editor/Editor_fr-fr.lang: not compiled")) << all.output;
  EXPECT_FALSE(tree.Exists(kSample + "/Plugins/Editor/Editor_fr-fr.lang.lmc"));
  // A file that fails does not stop the run: forms for other modules are still made.
  EXPECT_TRUE(tree.Exists(kSample + "/Plugins/XFramePlugin/XFramePlugin_ja-jp.lang.lmc"));
  EXPECT_EQ(Answer(tree, "IDS_MENU_OPEN", "Editor"), before);
  EXPECT_TRUE(Contains(RunTool(tree, "localehost", {"list"}).output, "Deutsch"));

  // A translator's edit answers at once: the compiled form no longer matches its file.
  tree.Write(german, Replaced(tree.Read(german), "Ö&amp;ffnen…", "Ö&amp;ffnen (neu)…"));
  // The German form is still on disk and was not compiled again, so this answer has to come from
  // the edited file. The file holds "&amp;", which is answered as "&".
  EXPECT_EQ(Answer(tree, "IDS_MENU_OPEN", "Editor"), "Ö&ffnen (neu)…");

  // A language file langconv writes again gets its compiled form made again with it.
  ASSERT_EQ(RunTool(tree, "langconv", {"pseudo", "--root", root}).status, 0);
  // The status is not looked at here; the check of the form's bytes below shows whether it was
  // made.
  RunTool(tree, "langconv", {"compile", "--root", root, "--language", "_qps-ploc"});
  const std::string pseudo = kSample + "/Plugins/Editor/Editor_qps-ploc.lang";
  const std::string formBefore = tree.Read(pseudo + ".lmc");
  // Without a form at this point, the comparison after the second pseudo run would prove nothing.
  ASSERT_NE(formBefore, "<missing>");
  const std::string english = kSample + "/Plugins/Editor/Editor_en-us.lang";
  // The pseudo texts are made from the English ones, so a changed title gives a changed pseudo
  // file. The angle brackets in the search tie it to the element's text.
  tree.Write(english, Replaced(tree.Read(english), ">Text Editor<", ">Plain Text Editor<"));
  ASSERT_EQ(RunTool(tree, "langconv", {"pseudo", "--root", root}).status, 0);
  // No compile command ran in between, so it was the pseudo command that renewed the form.
  EXPECT_NE(tree.Read(pseudo + ".lmc"), formBefore);
  // Different bytes alone do not show that the form fits its file; langcheck has to have no
  // complaint about it either.
  const ProgramResult check =
      RunTool(tree, "langcheck", {"--root", root, "--language", "_qps-ploc"});
  EXPECT_FALSE(Contains(check.output, "compiled-form")) << check.output;

  // "de" lacks the underscore that language codes start with here. It counts as a wrong command
  // line, status 2, not as a file that failed to compile, status 1.
  const ProgramResult wrong =
      RunTool(tree, "langconv", {"compile", "--root", root, "--language", "de"});
  EXPECT_EQ(wrong.status, 2) << wrong.output;
}
