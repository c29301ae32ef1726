// localehost run as a person or a script would run it, in a fresh copy of the sample
// installation.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "LocaleMgr/LocaleMgrLibrary.hpp"
#include "install_tree.h"
#include "scripted_message_box.h"
#if !defined(_WIN32)
#include "shell_run.h"
#endif

using namespace lmtest;

namespace {

#if defined(_WIN32)
const std::string kHost = "localehost.exe";
#else
const std::string kHost = "localehost";
#endif

void InstallSample(const InstallTree& tree) {
  tree.CopyDirectoryFromBuild("samples/install", "");
  tree.CopyFromBuild(kHost, kHost);
  tree.InstallPlugin();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Fails unless every part is in `text`, in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts,
                   const std::string& what) {
  std::size_t at = 0;
  for (const auto& part : parts) {
    const auto found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << what << ": no \"" << part << "\" in order in\n" << text;
    if (found != std::string::npos) at = found + part.size();
  }
}

std::string LanguageFile(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zeltdoc>\n  <module>\n";
  for (const auto& [id, value] : items) {
    text += "    <item name=\"" + id + "\">" + value + "</item>\n";
  }
  return text + "  </module>\n</zeltdoc>\n";
}

// The sample installation with eighteen languages: without LocaleMgrConfig.xml and
// SysConfig.dat every XFramePlugin file counts. ENGLISH and English differ only in letter case.
void InstallManyLanguages(const InstallTree& tree) {
  InstallSample(tree);
  tree.Remove("Plugins/LocaleMgrPlugin/LocaleMgrConfig.xml");
  tree.Remove("SysConfig.dat");
  const std::pair<const char*, const char*> more[] = {
      {"_en-gb", "ENGLISH"},      {"_de-ch", "Deutsch (Schweiz)"},
      {"_el-gr", "Ελληνικά"},     {"_ru-ru", "Русский"},
      {"_cs-cz", "Čeština"},      {"_da-dk", "Dansk"},
      {"_nl-nl", "Nederlands"},   {"_pl-pl", "Polski"},
      {"_sv-se", "Svenska"},      {"_zh-hk", "中文（香港）"},
      {"_zh-tw", "中文（台灣）"},
  };
  for (const auto& [code, name] : more) {
    tree.Write(std::string("Plugins/XFramePlugin/XFramePlugin") + code + ".lang",
               LanguageFile({{"IDS_LANGUAGE_NAME", name}}));
  }
}

}  // namespace

TREE_TEST(LocaleHost, AnswersEachCommandFromTheSampleInstallation) {
  InstallSample(tree);
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> expected;  // parts of the output, in this order
  } cases[] = {
      {{"info"}, {"language:      _en-us", "display name:  English", "left to right"}},
      {{"--json", "info"},
       {R"({"language": "_en-us", "name": "English", "layout": "left-to-right", )"
        R"("customizeSuffix": ""})"}},
      {{"list"},
       {"  Deutsch  (_de-de)", "* English  (_en-us)", "  Français  (_fr-fr)",
        "  Português  (_pt-br)", "  עברית  (_he-il)", "  العربية  (_ar-kw)", "  日本語  (_ja-jp)"}},
      {{"--device", "kiosk-small", "list"},
       {"Deutsch", "English", "Français", "Português", "العربية"}},
      {{"get", "IDS_CANCEL"}, {"Cancel\n"}},
      {{"get", "IDS_UNSAVED_CHANGES", "--module", "Editor"},
       {"The document \"%s\" has unsaved changes.\nSave them before closing?\n"}},
      {{"--json", "get", "IDS_UNSAVED_CHANGES", "--module", "Editor"},
       {R"({"id": "IDS_UNSAVED_CHANGES", "text": "The document \"%s\" has unsaved changes.)"
        R"(\nSave them before closing?"})"}},
      {{"--customize", "kiosk", "get", "IDS_TITLE", "--module", "Editor"}, {"Text Viewer\n"}},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    const std::string what = c.args.back() + " (" + std::to_string(c.args.size()) + " args)";
    EXPECT_EQ(result.status, 0) << what << "\n" << result.output;
    ExpectInOrder(result.output, c.expected, what);
  }
  const ProgramResult kiosk = tree.RunProgram(kHost, {"--device", "kiosk-small", "list"});
  EXPECT_FALSE(Contains(kiosk.output, "日本語")) << kiosk.output;
  EXPECT_FALSE(Contains(kiosk.output, "עברית")) << kiosk.output;
}

TREE_TEST(LocaleHost, ASwitchLastsIntoTheNextRun) {
  InstallSample(tree);
  const ProgramResult switched = tree.RunProgram(kHost, {"switch", "Deutsch"});
  ASSERT_EQ(switched.status, 0) << switched.output;
  EXPECT_TRUE(Contains(switched.output, "switched from _en-us to _de-de")) << switched.output;
  EXPECT_TRUE(Contains(switched.output,
                       "notification: NotifyTopic(D754AE84-535F-4c18-85F8-F154CFE34DDF, 34, 0, 0)"))
      << switched.output;
  EXPECT_TRUE(Contains(switched.output, "notification: NotifyAll(1, 0, 0, 0)")) << switched.output;

  EXPECT_TRUE(Contains(tree.RunProgram(kHost, {"info"}).output, "display name:  Deutsch"));
  EXPECT_EQ(tree.RunProgram(kHost, {"get", "IDS_CANCEL"}).output, "Abbrechen\n");
  EXPECT_EQ(tree.RunProgram(kHost, {"get", "IDS_TITLE", "--module", "Editor"}).output,
            "Texteditor\n");

  // Right to left, and a module without a file for the language answers in English.
  const ProgramResult hebrew = tree.RunProgram(kHost, {"--json", "switch", "עברית"});
  EXPECT_TRUE(Contains(hebrew.output, "\"values\": [34, 4194304, 0]")) << hebrew.output;
  ASSERT_EQ(tree.RunProgram(kHost, {"switch", "日本語"}).status, 0);
  EXPECT_EQ(tree.RunProgram(kHost, {"get", "IDS_TITLE", "--module", "Editor"}).output,
            "Text Editor\n");
}

TREE_TEST(LocaleHost, ErrorsGiveAMessageAndANonZeroStatus) {
  InstallSample(tree);
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{}, 2, "no command given"},
      {{"translate"}, 2, "unknown command translate"},
      {{"get"}, 2, "get takes one argument"},
      {{"info", "extra"}, 2, "info takes no argument"},
      {{"--colour", "info"}, 2, "localehost: unknown option --colour (try --help)"},
      {{"-x", "info"}, 2, "localehost: unknown option -x (try --help)"},
      {{"--json", "info", "-v"}, 2, "localehost: unknown option -v (try --help)"},
      {{"--", "--json"}, 2, "unknown command --json"},
      {{"--device"}, 2, "--device needs a value (try --help)"},
      {{"get", "IDS_OK", "--module", "Editor", "--file", "x.lang"}, 2, "not both"},
      {{"switch", "Klingon"}, 1, "unknown language \"Klingon\"\nlanguages:\n  Deutsch  (_de-de)\n"},
      {{"--json", "switch", "Klingon"}, 1, "{\"error\": \"unknown language \\\"Klingon\\\"\""},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, c.status) << result.output;
    EXPECT_TRUE(Contains(result.output, c.message)) << result.output;
  }
  EXPECT_EQ(tree.Read("RunInfo.ini"), "<missing>") << "a refused switch wrote the choice";

  tree.Remove("Plugins/XFramePlugin");
  const ProgramResult empty = tree.RunProgram(kHost, {"list"});
  EXPECT_EQ(empty.status, 1);
  // The host layer refuses a tree without the framework's language files, naming it.
  EXPECT_TRUE(Contains(empty.output, "no language file in " +
                                         localemgr::PathUtf8(tree.Path("Plugins/XFramePlugin"))))
      << empty.output;

  tree.Remove("Plugins/LocaleMgrPlugin/" + PluginFileName());
  const ProgramResult missing = tree.RunProgram(kHost, {"info"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_TRUE(Contains(missing.output, "no plug-in library at")) << missing.output;
}

// The library counts an immediate switch as done even when RunInfo.ini cannot be written;
// localehost reads the choice back and fails when it was not kept (a deferred switch that is not
// stored fails in the library). A folder where RunInfo.ini should be stops the write for every
// user, root included (whom a read-only folder does not stop).
TREE_TEST(LocaleHost, AChoiceThatRunInfoDoesNotKeepIsAFailure) {
  InstallSample(tree);
  InstallMessageBox(tree);
  ScriptMessageBoxAnswer(tree, "1");  // OK: a switch to or from _ar-kw is only stored
  tree.Write("RunInfo.ini/in-the-way", "");
  const std::string lost = "the choice was not stored: RunInfo.ini holds no language";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> messages;
  } cases[] = {
      {{"switch", "Deutsch"},
       {"switched from _en-us to _de-de", lost + ", so the next start will not use Deutsch"}},
      {{"--json", "switch", "Deutsch"}, {"\"stored\": false, \"error\": \"" + lost}},
      {{"switch", "العربية"}, {"the switch failed"}},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 1) << result.output;
    for (const auto& message : c.messages) {
      EXPECT_TRUE(Contains(result.output, message)) << result.output;
    }
  }

  tree.Remove("RunInfo.ini");
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_FALSE(Contains(result.output, "not stored")) << result.output;
  }
  EXPECT_TRUE(Contains(tree.Read("RunInfo.ini"), "active=_ar-kw"));
}

TREE_TEST(LocaleHost, ExplainsEveryOptionAndTellsItsVersion) {
  InstallSample(tree);
  const ProgramResult help = tree.RunProgram(kHost, {"--help"});
  EXPECT_EQ(help.status, 0) << help.output;
  ExpectInOrder(help.output,
                {"usage: localehost", "info", "list", "get ID", "switch LANGUAGE", "--module NAME",
                 "--file PATH", "--device NAME", "--customize NAME", "--json", "-h, --help",
                 "--version", "--  ", "Exit status: 0"},
                "--help");
  const ProgramResult shortHelp = tree.RunProgram(kHost, {"info", "-h"});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.output, help.output);

  const ProgramResult version = tree.RunProgram(kHost, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "localehost " LOCALEMGR_VERSION "\n");
}

// Each name switches from English to the language given; the tree is reset between them.
TREE_TEST(LocaleHost, ASwitchTakesACodeOrANameInAnyLetterCaseAndWidth) {
  InstallManyLanguages(tree);
  const struct {
    std::string typed;
    std::string code;
  } cases[] = {
      {"_de-de", "_de-de"},
      {"de-de", "_de-de"},
      {"_DE-DE", "_de-de"},
      {"deutsch", "_de-de"},
      {"\xef\xbc\xa4\xef\xbd\x85\xef\xbd\x95\xef\xbd\x94\xef\xbd\x93\xef\xbd\x83\xef\xbd\x88",
       "_de-de"},  // Ｄｅｕｔｓｃｈ, full width
      // DEUTSCH, an ideographic space, and SCHWEIZ in full-width brackets
      {"DEUTSCH\xe3\x80\x80\xef\xbc\x88SCHWEIZ\xef\xbc\x89", "_de-ch"},
      {"FRANÇAIS", "_fr-fr"},
      {"ČEŠTINA", "_cs-cz"},
      {"ΕΛΛΗΝΙΚΆ", "_el-gr"},
      {"РУССКИЙ", "_ru-ru"},
      {"中文(香港)", "_zh-hk"},  // ASCII brackets for the full-width ones of the name
      {"ENGLISH", "_en-gb"},     // an exact name wins over English, which folds alike
  };
  for (const auto& c : cases) {
    tree.Remove("RunInfo.ini");
    const ProgramResult result = tree.RunProgram(kHost, {"switch", c.typed});
    EXPECT_EQ(result.status, 0) << c.typed << "\n" << result.output;
    EXPECT_TRUE(Contains(result.output, "switched from _en-us to " + c.code + "\n"))
        << c.typed << "\n"
        << result.output;
    EXPECT_TRUE(Contains(tree.Read("RunInfo.ini"), "active=" + c.code)) << c.typed;
  }
}

// A name that fits none lists the close ones first, one per line, and at most ten in all; one
// that fits several lists them. Neither switches.
TREE_TEST(LocaleHost, AnUnknownOrAmbiguousNameListsTheCandidatesAndSwitchesToNone) {
  InstallManyLanguages(tree);
  const std::string more = "  and 8 more (localehost list shows every language)\n";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> expected;  // in this order
    std::string absent;
  } cases[] = {
      {{"switch", "deutch"},
       {"localehost: unknown language \"deutch\"\nclose matches:\n  Deutsch  (_de-de)\n"
        "  Deutsch (Schweiz)  (_de-ch)\nother languages:\n  Dansk  (_da-dk)\n  ENGLISH  (_en-gb)\n",
        "  Svenska  (_sv-se)\n" + more},
       "Čeština"},
      // The closest first, not in the list's order: the fewest slips, or the longest shared
      // beginning (five slips from either).
      {{"switch", "deutsch (schweitz)"},
       {"close matches:\n  Deutsch (Schweiz)  (_de-ch)\n  Deutsch  (_de-de)\nother languages:\n"},
       ""},
      {{"switch", "deutsch (ch)"},
       {"close matches:\n  Deutsch (Schweiz)  (_de-ch)\n  Deutsch  (_de-de)\nother languages:\n"},
       ""},
      {{"switch", "中文"},
       {"close matches:\n  中文（台灣）  (_zh-tw)\n  中文（香港）  (_zh-hk)\n"
        "other languages:\n  Dansk  (_da-dk)\n"},
       ""},
      {{"switch", "_zh"},
       {"close matches:\n  中文（台灣）  (_zh-tw)\n  中文（香港）  (_zh-hk)\n"},
       ""},
      {{"switch", "Klingon"},
       {"unknown language \"Klingon\"\nlanguages:\n  Dansk  (_da-dk)\n  Deutsch  (_de-de)\n",
        "  Svenska  (_sv-se)\n" + more},
       "close matches"},
      {{"--json", "switch", "deutch"},
       {R"({"error": "unknown language \"deutch\"", "closeMatches": [{"name": "Deutsch", )"
        R"x("code": "_de-de"}, {"name": "Deutsch (Schweiz)", "code": "_de-ch"}], )x"
        R"("otherLanguages": [{"name": "Dansk", "code": "_da-dk"}, )",
        R"({"name": "日本語", "code": "_ja-jp"}]})"},
       ""},
      {{"switch", "english"},
       {"localehost: \"english\" fits more than one language; give one of them exactly:\n"
        "  ENGLISH  (_en-gb)\n  English  (_en-us)\n"},
       "Deutsch"},
      {{"switch", "\xef\xbd\x85nglish"}, {"fits more than one language"}, ""},  // ｅnglish
      {{"--json", "switch", "english"},
       {R"({"error": "\"english\" fits more than one language", "candidates": [)"
        R"({"name": "ENGLISH", "code": "_en-gb"}, {"name": "English", "code": "_en-us"}]})"},
       ""},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 1) << c.args.back() << "\n" << result.output;
    ExpectInOrder(result.output, c.expected, c.args.back());
    if (!c.absent.empty()) {
      EXPECT_FALSE(Contains(result.output, c.absent)) << c.args.back() << "\n" << result.output;
    }
  }
  EXPECT_EQ(tree.Read("RunInfo.ini"), "<missing>") << "a refused name switched";
}

// The current language, however named, is not switched to again: no notification, and
// RunInfo.ini is neither written nor replaced.
TREE_TEST(LocaleHost, TheCurrentLanguageIsNotSwitchedToAgain) {
  InstallSample(tree);
  ASSERT_EQ(tree.RunProgram(kHost, {"switch", "Deutsch"}).status, 0);
  const std::string stored = "[language]\nactive=_de-de\n";
  tree.Write("RunInfo.ini", stored);
  std::filesystem::last_write_time(
      tree.Path("RunInfo.ini"),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
  const auto past = std::filesystem::last_write_time(tree.Path("RunInfo.ini"));  // as stored
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"switch", "Deutsch"}, "already current: Deutsch (_de-de); nothing was switched\n"},
      {{"switch", "deutsch"}, "already current: Deutsch (_de-de)"},
      {{"switch", "_de-de"}, "already current: Deutsch (_de-de)"},
      {{"--json", "switch", "Deutsch"},
       R"({"switched": false, "alreadyCurrent": true, "language": "_de-de", "name": "Deutsch", )"
       R"("notifications": []})"
       "\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(Contains(result.output, c.expected)) << result.output;
    EXPECT_FALSE(Contains(result.output, "notification:")) << result.output;
    EXPECT_FALSE(Contains(result.output, "switched from")) << result.output;
    EXPECT_EQ(tree.Read("RunInfo.ini"), stored);
    EXPECT_TRUE(std::filesystem::last_write_time(tree.Path("RunInfo.ini")) == past)
        << c.args.back() << ": RunInfo.ini was written";
  }
}

// In text mode a line feed of a text is a line break, and a literal backslash-n of it stays
// \n, so the two differ; every other control character stays an escape. JSON is exact.
TREE_TEST(LocaleHost, GetShowsLineBreaksAsLinesAndWarnsOfAnEmptyAnswer) {
  InstallSample(tree);
  tree.Write("Plugins/Demo/Demo_en-us.lang", LanguageFile({{"IDS_ESCAPED", "one\\ntwo"},
                                                           {"IDS_WRITTEN", "one\ntwo"},
                                                           {"IDS_LITERAL", "one\\\\ntwo"},
                                                           {"IDS_CONTROLS", "a\\r\\nb\\tc&#27;[2J"},
                                                           {"IDS_EMPTY", ""}}));
  const std::string empty = " (the id is missing or its text is empty)\n";
  const struct {
    std::vector<std::string> args;
    std::string output;  // all of it
  } cases[] = {
      {{"get", "IDS_ESCAPED", "--module", "Demo"}, "one\ntwo\n"},
      {{"get", "IDS_WRITTEN", "--module", "Demo"}, "one\ntwo\n"},
      {{"get", "IDS_LITERAL", "--module", "Demo"}, "one\\ntwo\n"},
      {{"get", "IDS_CONTROLS", "--module", "Demo"}, "a\\r\nb\\tc\\x1b[2J\n"},
      {{"--json", "get", "IDS_ESCAPED", "--module", "Demo"},
       R"({"id": "IDS_ESCAPED", "text": "one\ntwo"})"
       "\n"},
      {{"--json", "get", "IDS_LITERAL", "--module", "Demo"},
       R"({"id": "IDS_LITERAL", "text": "one\\ntwo"})"
       "\n"},
      {{"--json", "get", "IDS_CONTROLS", "--module", "Demo"},
       R"({"id": "IDS_CONTROLS", "text": "a\r\nb\tc\u001b[2J"})"
       "\n"},
      // An empty answer: an empty line, and a warning (on standard error) that names the id.
      {{"get", "IDS_EMPTY", "--module", "Demo"},
       "localehost: IDS_EMPTY: no text in module Demo" + empty + "\n"},
      {{"get", "IDS_NOT_THERE"},
       "localehost: IDS_NOT_THERE: no text in module XFramePlugin" + empty + "\n"},
      {{"get", "IDS_OK", "--file", "Plugins/Demo/Demo_en-us.lang"},
       "localehost: IDS_OK: no text in file Plugins/Demo/Demo_en-us.lang" + empty + "\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = tree.RunProgram(kHost, c.args);
    EXPECT_EQ(result.status, 0) << c.args[c.args.size() - 3];
    EXPECT_EQ(result.output, c.output) << c.args[c.args.size() - 3];
  }

#if !defined(_WIN32)
  // What a script reads stays the answer alone: the warning goes to standard error.
  for (const bool json : {false, true}) {
    const lmtest::Outcome run = lmtest::Shell(lmtest::Quote(tree.Path(kHost).string()) +
                                              (json ? " --json" : "") + " get IDS_NOT_THERE");
    EXPECT_EQ(run.out, json ? "{\"id\": \"IDS_NOT_THERE\", \"text\": \"\"}\n" : "\n");
    EXPECT_EQ(run.err, "localehost: IDS_NOT_THERE: no text in module XFramePlugin" + empty);
  }
#endif
}

// The codes shown are the library's: a language file whose extension is in capitals has its
// code, and a switch by that code reaches it.
TREE_TEST(LocaleHost, ListsTheCodeOfAFileWithTheExtensionInCapitals) {
  InstallSample(tree);
  const std::string french = tree.Read("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang");
  tree.Remove("Plugins/XFramePlugin/XFramePlugin_fr-fr.lang");
  tree.Write("Plugins/XFramePlugin/XFramePlugin_fr-fr.LANG", french);
  const ProgramResult list = tree.RunProgram(kHost, {"list"});
  EXPECT_TRUE(Contains(list.output, "  Français  (_fr-fr)\n")) << list.output;
  const ProgramResult switched = tree.RunProgram(kHost, {"switch", "fr-fr"});
  EXPECT_EQ(switched.status, 0) << switched.output;
  EXPECT_TRUE(Contains(switched.output, "switched from _en-us to _fr-fr")) << switched.output;
}

// plural on the sample's IDS_FILES_SELECTED in each language: the category of the number by
// the language's rules, the id that answered and the text with the number in it.
TREE_TEST(LocaleHost, PluralShowsTheCategoryAndTheFormOfTheNumber) {
  InstallSample(tree);
  const struct {
    const char* code;
    const char* number;
    const char* category;
    const char* answeredBy;  // after IDS_FILES_SELECTED
    const char* text;
  } cases[] = {
      {"_en-us", "1", "one", ":one", "1 file selected"},
      {"_en-us", "1.5", "other", ":other", "1.5 files selected"},
      {"_de-de", "0", "other", ":other", "0 Dateien ausgewählt"},
      {"_fr-fr", "0", "one", ":one", "0 fichier sélectionné"},
      {"_fr-fr", "1000000", "many", ":many", "1000000 de fichiers sélectionnés"},
      {"_pt-br", "1.5", "one", ":one", "1.5 arquivo selecionado"},
      {"_ar-kw", "0", "zero", ":zero", "حُدِّد 0 ملف"},
      {"_ar-kw", "103", "few", ":few", "حُدِّدت 103 ملفات"},
      {"_ar-kw", "11", "many", ":many", "حُدِّد 11 ملفًا"},
      {"_ar-kw", "100", "other", ":other", "حُدِّد 100 ملف"},
      {"_he-il", "2", "two", ":two", "נבחרו 2 קבצים"},
      {"_he-il", "20", "many", ":many", "נבחרו 20 קבצים"},
      // Editor has no Japanese file: the English one answers, with Japanese's category.
      {"_ja-jp", "1", "other", ":other", "1 files selected"},
  };
  for (const auto& c : cases) {
    tree.Write("RunInfo.ini", std::string("[language]\nactive=") + c.code + "\n");
    const std::string id = "IDS_FILES_SELECTED";
    const ProgramResult result =
        tree.RunProgram(kHost, {"plural", id, c.number, "--module", "Editor"});
    const std::string what = std::string(c.code) + " " + c.number;
    EXPECT_EQ(result.status, 0) << what;
    EXPECT_EQ(result.output, std::string("category:    ") + c.category + "\nanswered by: " + id +
                                 c.answeredBy + "\ntext:        " + c.text + "\n")
        << what;
  }

  tree.Remove("RunInfo.ini");
  const ProgramResult json = tree.RunProgram(
      kHost, {"--json", "--module", "Editor", "plural", "IDS_FILES_SELECTED", "21"});
  EXPECT_EQ(json.status, 0) << json.output;
  EXPECT_EQ(json.output,
            R"({"id": "IDS_FILES_SELECTED", "number": "21", "category": "other", )"
            R"("answeredBy": "IDS_FILES_SELECTED:other", "text": "21 files selected", )"
            R"("format": "ok"})"
            "\n");
  // No form at all: an empty text and a warning, as get gives.
  const ProgramResult none = tree.RunProgram(kHost, {"plural", "IDS_NONE", "2"});
  EXPECT_EQ(none.status, 0) << none.output;
  EXPECT_TRUE(Contains(none.output, "answered by: (none)\ntext:        \n")) << none.output;
  EXPECT_TRUE(Contains(none.output, "IDS_NONE: no text for other in module XFramePlugin"))
      << none.output;

  const struct {
    std::vector<std::string> args;
    std::string message;
  } errors[] = {
      {{"plural", "IDS_FILES_SELECTED"}, "plural takes two arguments"},
      {{"plural", "IDS_FILES_SELECTED", "1,5"}, "plural: 1,5 is not a number (such as 5 or 1.5)"},
      {{"plural", "IDS_FILES_SELECTED", "2", "--file", "x.lang"},
       "plural takes --module, not --file"},
  };
  for (const auto& e : errors) {
    const ProgramResult result = tree.RunProgram(kHost, e.args);
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_TRUE(Contains(result.output, e.message)) << result.output;
  }
}
