// Files as translators and installers leave them, and worse, through the built plug-in: each
// case ends in a defined failure value or a sound answer. The cases the language-file table
// (language_file_test.cpp) already holds are not repeated here. Figures (cases, time and, on
// Linux, peak memory) are printed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "install_tree.h"
#include "language_files.h"
#include "language_tree.h"

using namespace lmtest;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The process's peak resident memory so far ("n/a" where it is not known).
std::string PeakMemoryText() {
  // VmHWM is the high-water mark of the whole process, so the figure never falls and includes what
  // earlier cases used. Where /proc is missing the stream does not open, the loop never runs and
  // the answer is n/a.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      // Six is the length of the key with its colon; after the tab and blanks that follow it, the
      // rest of the line, such as 12345 kB, is returned with its unit.
      const auto start = line.find_first_not_of(" \t", 6);
      return line.substr(start);
    }
  }
  return "n/a";
}

// Looks one id up in an explicitly named file, without naming a plug-in. The strings made by W
// live until the end of the full expression, so the pointers hold for the call and for the
// conversion by U8.
std::string Get(ILocaleMgrService* service, const std::string& id,
                const std::basic_string<LMChar>& file) {
  return U8(service->GetString(W(id).c_str(), nullptr, file.c_str()));
}

// Nothing is escaped here, so an entity reference such as &lol9; reaches the file as markup.
std::string InModuleText(const std::string& items) {
  return "<zeltdoc><module>" + items + "</module></zeltdoc>";
}

std::string Utf16BigEndian(const std::string& ascii) {
  std::string out = "\xFE\xFF";
  for (char c : ascii) {
    // High byte first: A becomes 00 41. The zero is appended as a char, because appending it as a
    // string literal would add nothing.
    out += '\0';
    out += c;
  }
  return out;
}

// Low byte first, A becoming 41 00, and no mark, so the first bytes of the file do not announce
// the encoding.
std::string Utf16LittleEndianWithoutMark(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

}  // namespace

// A valid file cut at every byte offset: usable exactly when the cut keeps the closing root
// tag, and then with every text; otherwise the fallback answers.
TREE_TEST(BadInput, LanguageFileCutAtEveryOffset) {
  const std::string whole =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- strings -->\n<zeltdoc>\n"
      "<module>\n" +
      Item("IDS_A", "caf\xC3\xA9 &amp; more") + Item("IDS_B", "<![CDATA[x<y]]>") +
      "<item name=\"IDS_C\"/>\n</module>\n</zeltdoc>\n";
  // IDS_PROBE stands in this fallback file only, so the answer "english" shows that the cut file
  // was not used.
  tree.Write("Plugins/_en-us.lang", LangFile(Item("IDS_PROBE", "english")));
  // Both ends are included: cut 0 gives a file of no bytes and cut whole.size() the complete one.
  // All of them exist before the session starts.
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    tree.Write("Plugins/Cut/cut" + std::to_string(cut) + ".lang", whole.substr(0, cut));
  }
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  const auto start = Clock::now();
  // The offset just past the closing root tag. One line feed follows it, so exactly two cuts are
  // usable: the text without that line feed and the whole text.
  const std::size_t end = whole.find("</zeltdoc>") + std::string("</zeltdoc>").size();
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    const auto file = WidePath(tree, "Plugins/Cut/cut" + std::to_string(cut) + ".lang");
    const bool usable = cut >= end;
    // An assertion rather than an expectation: the first wrong offset ends the test.
    ASSERT_EQ(Get(session->service, "IDS_PROBE", file), usable ? "" : "english") << "cut " << cut;
    if (usable) {
      EXPECT_EQ(Get(session->service, "IDS_A", file), "caf\xC3\xA9 & more");
      EXPECT_EQ(Get(session->service, "IDS_B", file), "x<y");
    }
  }
  std::cout << "[ FIGURES  ] language file cut at " << whole.size() + 1 << " offsets in "
            << SecondsSince(start) << " s\n";
}

TREE_TEST(BadInput, HostileLanguageFiles) {
  const std::string secret = "top secret marker";
  tree.Write("secret.txt", secret);
  // The generic form has forward slashes on every platform, as a URL needs. It is a string of
  // char8_t, which does not convert to std::string, hence the copy by iterators on the next line.
  const std::u8string secretPath = tree.Path("secret.txt").generic_u8string();
  const std::string secretUrl = "file://" + std::string(secretPath.begin(), secretPath.end());
  std::string laughs = "<!DOCTYPE zeltdoc [\n<!ENTITY lol \"lol\">\n";
  // Each entity names the one before it ten times: lol1 stands for ten lol, lol2 for a hundred,
  // lol9 for 10^9. Expanded in full, &lol9; would be 3,000,000,000 characters from a declaration
  // of less than a kilobyte.
  for (int n = 1; n <= 9; ++n) {
    laughs += "<!ENTITY lol" + std::to_string(n) + " \"";
    // The innermost entity has no number, so lol1 refers to &lol; and only from n = 2 on does the
    // reference carry n - 1.
    for (int k = 0; k < 10; ++k) laughs += "&lol" + (n > 1 ? std::to_string(n - 1) : "") + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n";
  std::string deep = "<zeltdoc><module>";
  constexpr int kDepth = 1000000;
  // A level takes seven bytes, three to open and four to close, about 7 MB in all; the extra 100
  // bytes leave room for the text around the levels.
  deep.reserve(static_cast<std::size_t>(kDepth) * 7 + 100);
  for (int n = 0; n < kDepth; ++n) deep += "<a>";
  for (int n = 0; n < kDepth; ++n) deep += "</a>";
  deep += Item("IDS_A", "after the depths") + "</module></zeltdoc>";
  // About 100 MB: a thousand texts of 100 kB under ten ids (the last of each wins), then one.
  std::string large = "<zeltdoc><module>";
  const std::string filler(100 * 1024, 'x');
  // n % 10 makes the ids repeat: IDS_BIG_3 comes from 3, 13 and so on up to 993. Each text begins
  // with its own n, so the expected "993" proves that the last item won.
  for (int n = 0; n < 1000; ++n) {
    large += Item("IDS_BIG_" + std::to_string(n % 10), std::to_string(n) + filler);
  }
  large += Item("IDS_A", "after 100 MB") + "</module></zeltdoc>";

  struct Case {
    const char* what;
    std::string bytes;
    bool usable;
    std::vector<std::pair<std::string, std::string>> lookups;
    // Turns on the time and memory line for the case; the small cases leave it out.
    bool large = false;
  };
  // The entity cases expect the reference back letter for letter, so a reference that is dropped
  // fails just like one that is expanded.
  const std::vector<Case> cases = {
      {"UTF-16 big endian with its mark", Utf16BigEndian(LangFile(Item("IDS_A", "a"))), false, {}},
      {"UTF-16 without a mark",
       Utf16LittleEndianWithoutMark(LangFile(Item("IDS_A", "a"))),
       false,
       {}},
      {"nested entities (billion laughs) are never expanded",
       laughs + InModuleText(Item("IDS_A", "&lol9;")),
       true,
       {{"IDS_A", "&lol9;"}}},
      {"an external entity is never read",
       "<!DOCTYPE zeltdoc [<!ENTITY xxe SYSTEM \"" + secretUrl + "\">]>" +
           InModuleText(Item("IDS_A", "&xxe;")),
       true,
       {{"IDS_A", "&xxe;"}}},
      {"a million elements deep", deep, true, {{"IDS_A", "after the depths"}}, true},
      {"100 MB", large, true, {{"IDS_A", "after 100 MB"}, {"IDS_BIG_3", "993" + filler}}, true},
  };
  tree.Write("Plugins/_en-us.lang", LangFile(Item("IDS_PROBE", "english")));
  for (std::size_t n = 0; n < cases.size(); ++n) {
    tree.Write("Plugins/Hostile/case" + std::to_string(n) + ".lang", cases[n].bytes);
  }
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    const auto file = WidePath(tree, "Plugins/Hostile/case" + std::to_string(n) + ".lang");
    // The time covers the probe, which is the first lookup in this file, and the lookups after it.
    const auto start = Clock::now();
    EXPECT_EQ(Get(session->service, "IDS_PROBE", file), c.usable ? "" : "english") << c.what;
    for (const auto& [id, text] : c.lookups) {
      const std::string answer = Get(session->service, id, file);
      EXPECT_EQ(answer, text) << c.what << ", " << id;
      // Separate from the comparison above, so that a failure shows directly that the content of
      // secret.txt came through.
      EXPECT_EQ(answer.find(secret), std::string::npos) << c.what;
    }
    if (c.large) {
      // Whole units of 1024 * 1024 bytes, rounded down: the case called 100 MB has about 102.4
      // million bytes and prints 97.
      std::cout << "[ FIGURES  ] " << c.what << " (" << c.bytes.size() / (1024 * 1024)
                << " MB): " << SecondsSince(start) << " s, peak memory " << PeakMemoryText()
                << "\n";
    }
  }
  std::cout << "[ FIGURES  ] hostile language files: " << cases.size() << " cases\n";
}

// Broken install trees: each case is a fresh start, answering sound values.
TREE_TEST(BadInput, BrokenInstallTrees) {
  // One tree and the answers expected from it. setUp works on this test's local variables by
  // reference, which is sound because they outlive the loop that calls it.
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string current;
    std::vector<std::string> names;
    std::string ok;  // IDS_OK of the framework
  };
  // The base tree with two languages. The 5,000-letter IDS_OK goes into the German file only, so
  // that text also shows which language answered.
  const auto languages = [&] {
    WriteFrameLanguage(tree, "_en-us", "English");
    tree.Write(LangPath("XFramePlugin", "_de-de"),
               LangFile("<item name=\"IDS_LANGUAGE_NAME\">Deutsch</item>"
                        "<item name=\"IDS_OK\">" +
                        std::string(5000, 'O') + "</item>"));
  };
  std::string garbage;
  // 7919 is odd, so each run of 256 bytes holds every byte value once. The header [language] needs
  // the letter a twice within ten bytes and therefore cannot turn up by chance.
  for (int n = 0; n < 4096; ++n) garbage += static_cast<char>((n * 7919 + 13) % 256);
  // A stored code without a usable file, such as _de-de followed by 10,000 letters or _fr-fr with
  // only a directory, is expected to give _de-de, the language listed first. With nothing stored
  // the expected answer is _en-us instead.
  const std::vector<Case> cases = {
      {"RunInfo.ini of binary garbage",
       [&] {
         languages();
         tree.Write("RunInfo.ini", garbage);
       },
       "_en-us",  // no stored language: the default, which is available
       {"Deutsch", "English"},
       ""},
      {"RunInfo.ini with a 10,000-character value",
       [&] {
         languages();
         tree.Write("RunInfo.ini", "[language]\r\nactive=_de-de" + std::string(10000, 'x'));
       },
       "_de-de",
       {"Deutsch", "English"},
       std::string(5000, 'O')},
      {"a 5,000-character caption is answered whole",
       [&] {
         languages();
         ChooseLanguage(tree, "_de-de");
       },
       "_de-de",
       {"Deutsch", "English"},
       std::string(5000, 'O')},
      {"a directory named like a language file",
       [&] {
         languages();
         std::filesystem::create_directories(tree.Path(LangPath("XFramePlugin", "_fr-fr")));
         ChooseLanguage(tree, "_fr-fr");
       },
       "_de-de",
       {"Deutsch", "English"},
       std::string(5000, 'O')},
      {"a read-only RunInfo.ini is read",
       [&] {
         languages();
         ChooseLanguage(tree, "_de-de");
         std::filesystem::permissions(tree.Path("RunInfo.ini"), std::filesystem::perms::owner_read);
       },
       "_de-de",
       {"Deutsch", "English"},
       std::string(5000, 'O')},
      {"no Plugins folder", [] {}, "_en-us", {}, ""},
  };
  for (const Case& c : cases) {
    if (tree.Exists("RunInfo.ini")) {  // Windows removes no read-only file
      std::filesystem::permissions(tree.Path("RunInfo.ini"), std::filesystem::perms::owner_all);
    }
    // All cases share one tree, so what the previous one left is removed first; the installed
    // plug-in stays.
    for (const char* path : {"Plugins/XFramePlugin", "RunInfo.ini"}) tree.Remove(path);
    c.setUp();
    if (!tree.Exists("Plugins/LocaleMgrPlugin")) tree.InstallPlugin();
    // The label in what also steers the loop, here and in the choice of the plug-in path below:
    // renaming the case means changing all three places.
    if (std::string(c.what) == "no Plugins folder") {
      // The plug-in is loaded from elsewhere; the tree has no Plugins folder at all.
      tree.Remove("Plugins");
    }
    auto session = std::make_unique<PluginSession>(
        host, std::string(c.what) == "no Plugins folder"
                  ? tree.buildDir() / PluginFileName()
                  : tree.Path("Plugins/LocaleMgrPlugin/" + PluginFileName()));
    ASSERT_TRUE(session->ok()) << c.what << ": " << session->error;
    EXPECT_EQ(U8(session->service->GetCurrentLanguage()), c.current) << c.what;
    EXPECT_EQ(ListedNames(session->service), c.names) << c.what;
    EXPECT_EQ(
        U8(session->service->GetString(W("IDS_OK").c_str(), W("XFramePlugin").c_str(), nullptr)),
        c.ok)
        << c.what;
    // Ends the session before the next pass removes and rewrites the files it worked with.
    session.reset();
  }
  std::cout << "[ FIGURES  ] broken install trees: " << cases.size() << " cases\n";
}
