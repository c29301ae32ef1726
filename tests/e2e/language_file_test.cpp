// Language files as the service reads them: which files are usable, and the string table a
// usable file gives, seen through GetString of the built plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "install_tree.h"
#include "language_files.h"

using namespace lmtest;

namespace {

// What stands at the path of a case. The values inside the condition need POSIX calls, so their
// cases in the table and in the switch stand under the same condition.
enum class Kind {
  kBytes,      // a file holding `bytes`
  kDirectory,  // a directory in place of the file
#if !defined(_WIN32)
  kFifo,          // a named pipe nobody writes to
  kSymlinkLoop,   // a link to itself
  kNoPermission,  // mode 000
#endif
};

// One id to ask for and the text expected back, compared after conversion from the host's wide
// string.
struct Lookup {
  std::string id;
  std::string text;  // UTF-8
};

// The table fills this by position. A case with another kind must therefore write out its empty
// lookups first, as the directory case does.
struct Case {
  const char* what;
  std::string bytes;
  bool usable;
  std::vector<Lookup> lookups = {};  // only for usable files
  Kind kind = Kind::kBytes;
};

// Has no XML declaration, so a case can put its own in front, as the Latin-1 one does.
std::string InModule(const std::string& content) {
  return "<zeltdoc><module>" + content + "</module></zeltdoc>";
}

// ASCII text as UTF-16 little endian with its byte-order mark.
std::string Utf16(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    // Low byte first: A becomes 41 00. The zero is added as a char, since a string literal holding
    // it would add nothing.
    out += c;
    out += '\0';
  }
  return out;
}

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

// Every case is a language file named explicitly. The fallback for an unusable explicit file,
// "_en-us.lang" in the plug-in root directory, holds only IDS_PROBE, so IDS_PROBE answers
// exactly when the case's file is unusable.
TREE_TEST(LanguageFile, FilesAndTheTablesTheyGive) {
  // Backslashes are doubled for C++: "\\n" is a backslash and an n in the file and comes back as a
  // line feed. With two backslashes before the n one is dropped and no line feed results; with
  // three, two remain. The invalid UTF-8 text is split into two literals because the b would
  // otherwise be read as part of the hex escape.
  const std::vector<Case> cases = {
    // Structure.
    {"root element in other letter case",
     "<Zeltdoc><module>" + Item("IDS_A", "a") + "</module></Zeltdoc>", false},
    {"another root element", "<strings><module>" + Item("IDS_A", "a") + "</module></strings>",
     false},
    {"zero bytes", "", false},
    {"not well-formed: unquoted name", InModule("<item name=IDS_A>a</item>"), false},
    {"not well-formed: cut short", LangFile(Item("IDS_A", "a")).substr(0, 60), false},
    {"UTF-16", Utf16(LangFile(Item("IDS_A", "a"))), false},
    {"directory named like the file", "", false, {}, Kind::kDirectory},
#if !defined(_WIN32)
    {"named pipe", "", false, {}, Kind::kFifo},
    {"link to itself", "", false, {}, Kind::kSymlinkLoop},
    {"no read permission", LangFile(Item("IDS_A", "a")), false, {}, Kind::kNoPermission},
#endif
    {"root without modules", "<zeltdoc/>", true, {{"IDS_A", ""}}},
    {"empty modules", "<zeltdoc><module/><module></module></zeltdoc>", true, {}},
    {"items outside module elements",
     "<zeltdoc>" + Item("IDS_ROOT", "root") + "<group>" + Item("IDS_GROUP", "group") +
         "</group><Module>" + Item("IDS_CASE", "case") + "</Module><module><group>" +
         Item("IDS_DEEP", "deep") + "</group>" + Item("IDS_IN", "in") + "</module></zeltdoc>",
     true,
     {{"IDS_ROOT", ""}, {"IDS_GROUP", ""}, {"IDS_CASE", ""}, {"IDS_DEEP", ""}, {"IDS_IN", "in"}}},
    {"the later item wins, across modules too",
     "<zeltdoc><module>" + Item("IDS_A", "first") + Item("IDS_B", "first only") +
         Item("IDS_C", "early") + Item("IDS_C", "late") + "</module><other/><module>" +
         Item("IDS_A", "second") + "</module></zeltdoc>",
     true,
     {{"IDS_A", "second"}, {"IDS_B", "first only"}, {"IDS_C", "late"}}},
    {"only the first root element is read",
     InModule(Item("IDS_A", "a")) + InModule(Item("IDS_B", "b")),
     true,
     {{"IDS_A", "a"}, {"IDS_B", ""}}},
    {"item without name",
     LangFile("<item>no name</item>" + Item("IDS_A", "a")),
     true,
     {{"", "no name"}, {"IDS_A", "a"}}},
    // The host runs customisation "c": an empty customised item hides the plain one, which
    // shows that empty elements are stored, with the empty text.
    {"empty elements",
     LangFile(Item("IDS_E", "plain") + "<item name=\"IDS_E_c\"/>" + Item("IDS_F", "plain") +
              "<item name=\"IDS_F_c\"></item>" + Item("IDS_G", "plain")),
     true,
     {{"IDS_E", ""}, {"IDS_F", ""}, {"IDS_G", "plain"}}},
    {"blanks and line breaks kept",
     LangFile(Item(" IDS_SP ", "  two  words  ") + Item("IDS_CRLF", "a\r\nb")),
     true,
     {{" IDS_SP ", "  two  words  "}, {"IDS_SP", ""}, {"IDS_CRLF", "a\r\nb"}}},
    {"entities and character references",
     LangFile(Item("IDS_&amp;&#65;", "&lt;b&gt; &amp; &quot;&apos; caf&#233; &#x20AC;")),
     true,
     {{"IDS_&A", "<b> & \"' caf\xC3\xA9 \xE2\x82\xAC"}}},
    {"CDATA",
     LangFile(Item("IDS_CD", "<![CDATA[<b>&amp;</b>]]>") + Item("IDS_CDESC", "<![CDATA[a\\nb]]>")),
     true,
     {{"IDS_CD", "<b>&amp;</b>"}, {"IDS_CDESC", "a\nb"}}},
    {"escapes in texts",
     LangFile(Item("IDS_N", "one\\ntwo") + Item("IDS_ALL", "\\r\\t\\v\\n") +
              Item("IDS_TWICE", "\\n\\n") + Item("IDS_KEEP", "\\\\n") +
              Item("IDS_THREE", "\\\\\\n") + Item("IDS_KEEP_ALL", "\\\\r\\\\t\\\\v") +
              Item("IDS_X", "a\\x41") + Item("IDS_END", "end\\") + Item("IDS_UPPER", "\\N\\T")),
     true,
     {{"IDS_N", "one\ntwo"},
      {"IDS_ALL", "\r\t\v\n"},
      {"IDS_TWICE", "\n\n"},
      {"IDS_KEEP", "\\n"},
      {"IDS_THREE", "\\\\n"},
      {"IDS_KEEP_ALL", "\\r\\t\\v"},
      {"IDS_X", "a\\x41"},
      {"IDS_END", "end\\"},
      {"IDS_UPPER", "\\N\\T"}}},
    {"escapes in ids",
     LangFile(Item("IDS\\tTAB", "tab") + Item("IDS\\\\nLIT", "literal")),
     true,
     {{"IDS\tTAB", "tab"}, {"IDS\\tTAB", ""}, {"IDS\\nLIT", "literal"}}},
    {"byte-order mark",
     "\xEF\xBB\xBF" + LangFile(Item("IDS_A", "caf\xC3\xA9")),
     true,
     {{"IDS_A", "caf\xC3\xA9"}}},
    {"declared Latin-1 is still read as UTF-8",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + InModule(Item("IDS_A", "caf\xC3\xA9")),
     true,
     {{"IDS_A", "caf\xC3\xA9"}}},
    {"invalid UTF-8",
     LangFile(Item("IDS_BAD",
                   "a\xFF"
                   "b") +
              Item("IDS_\xC3", "id")),
     true,
     {{"IDS_BAD", "a" + kReplacement + "b"}, {"IDS_" + kReplacement, "id"}}},
  };

  namespace fs = std::filesystem;
  // Set in the lookup loop and reported once after it, so that a skipped case does not pass
  // unnoticed.
  bool skippedPermission = false;
  // The loop that writes the files and the one that asks for them both take the name from here, so
  // case n always means the same file.
  const auto caseFile = [](std::size_t n) {
    return "Plugins/Cases/case" + std::to_string(n) + ".lang";
  };
  tree.Write("Plugins/_en-us.lang", LangFile(Item("IDS_PROBE", "english")));
  // Made beforehand because mkfifo and create_symlink do not create missing parent directories.
  fs::create_directories(tree.Path("Plugins/Cases"));
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    const fs::path file = tree.Path(caseFile(n));
    switch (c.kind) {
      case Kind::kBytes:
        tree.Write(caseFile(n), c.bytes);
        break;
      case Kind::kDirectory:
        fs::create_directories(file);
        break;
#if !defined(_WIN32)
      case Kind::kFifo:
        // The mode allows reading, so permissions are not what makes the file unusable. Opening a
        // pipe without a writer normally blocks, and a service that did so would hang the test
        // here.
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        break;
      case Kind::kSymlinkLoop:
        // The target is the bare file name, which is resolved in the directory of the link and so
        // leads back to the link.
        fs::create_symlink(file.filename(), file);
        break;
      case Kind::kNoPermission:
        tree.Write(caseFile(n), c.bytes);
        // Only after the content is written, since a file with mode 000 could no longer be opened
        // for writing by an ordinary user.
        fs::permissions(file, fs::perms::none);
        break;
#endif
    }
  }

  // Set before the session starts; it makes IDS_E_c take the place of IDS_E in the case on empty
  // elements.
  host.devices.customizeName = "c";
  auto session = tree.Start(host);
  ASSERT_TRUE(session->ok());

  for (std::size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
#if !defined(_WIN32)
    // For root the file is readable, so the probe would not give the fallback text and the case
    // would fail without a fault in the service.
    if (c.kind == Kind::kNoPermission && ::geteuid() == 0) {
      skippedPermission = true;  // root reads the file anyway
      continue;
    }
#endif
    const auto file = WidePath(tree, caseFile(n));
    // The message names what was found and not what was expected: a file that should be usable and
    // fails here is reported as unusable.
    EXPECT_EQ(U8(session->service->GetString(W("IDS_PROBE").c_str(), nullptr, file.c_str())),
              c.usable ? "" : "english")
        << c.what << (c.usable ? ": unusable" : ": usable");
    // Runs even when the probe has failed, so one run shows all the differences of a case.
    for (const auto& lookup : c.lookups) {
      EXPECT_EQ(U8(session->service->GetString(W(lookup.id).c_str(), nullptr, file.c_str())),
                lookup.text)
          << c.what << ", id \"" << lookup.id << "\"";
    }
  }
  // The test still passes in this case; the line tells the reader that one condition was not
  // covered.
  if (skippedPermission) {
    std::cout << "[   NOTE   ] \"no read permission\" not checked: running as root\n";
  }
}
