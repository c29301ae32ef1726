// What the tools write when the texts, file names and arguments they are given are hostile:
// nothing a terminal would act on, and JSON that Python's json module reads back to the same
// texts. And every failure is one: output that cannot be written, memory that runs out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell_run.h"

namespace fs = std::filesystem;
using lmtest::Lang;
using lmtest::Outcome;
using lmtest::Quote;
using lmtest::Shell;
using lmtest::WriteAll;

namespace {

// A hostile text as a file or an argument holds it, and what each output shows of it: through
// the library (which reads a byte that is not UTF-8 as U+FFFD) or as it came (paths,
// arguments); in a terminal or plain report, and as Python's json.dumps writes the parsed JSON.
struct Hostile {
  const char* name;
  std::string raw;
  std::string shownText;
  std::string shownRaw;
  std::string jsonText;
  std::string jsonRaw;
};

const Hostile kHostile[] = {
    {"erase-display", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H", "\\x1b[2J\\x1b[H", "\\u001b[2J\\u001b[H",
     "\\u001b[2J\\u001b[H"},
    {"bell", "\x07", "\\x07", "\\x07", "\\u0007", "\\u0007"},
    {"c1-csi",
     "\xc2\x9b"
     "2J",
     "\\u009b2J", "\\u009b2J", "\\u009b2J", "\\u009b2J"},
    {"delete", "\x7f", "\\x7f", "\\x7f", "\\u007f", "\\u007f"},
    {"latin-1", "\xe9", "\xef\xbf\xbd", "\\xe9", "\\ufffd", "\\ufffd"},
};

// What in `out` a terminal would act on, or is not UTF-8; empty when nothing is. Line feeds are
// the tools' own.
std::string RawControl(const std::string& out) {
  for (std::size_t i = 0; i < out.size();) {
    const auto byte = static_cast<unsigned char>(out[i]);
    const auto next = [&](std::size_t k) {
      return i + k < out.size() ? static_cast<unsigned char>(out[i + k]) : 0;
    };
    const std::string where = " at byte " + std::to_string(i);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
      return "control " + std::to_string(byte) + where;
    if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) return "C1 control" + where;
    std::size_t length = byte < 0x80                    ? 1
                         : byte >= 0xC2 && byte <= 0xDF ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    for (std::size_t k = 1; k < length; ++k) {
      if ((next(k) & 0xC0) != 0x80) length = 0;
    }
    if ((byte == 0xE0 && next(1) < 0xA0) || (byte == 0xED && next(1) >= 0xA0) ||
        (byte == 0xF0 && next(1) < 0x90) || (byte == 0xF4 && next(1) >= 0x90)) {
      length = 0;
    }
    if (length == 0) return "not UTF-8" + where;
    i += length;
  }
  return "";
}

bool HavePython() { return Shell("python3 -c 'import json'").status == 0; }

// The value of a Python expression over `d`, the JSON text parsed by Python's json module after
// a strict UTF-8 decode, as json.dumps writes it (ASCII, "\u001b"); "<refused: ...>" when Python
// cannot read the text as JSON.
std::string PythonJson(const std::string& json, const std::string& expression) {
  const fs::path file = fs::temp_directory_path() / ("lm-json-" + std::to_string(::getpid()));
  WriteAll(file, json);
  const Outcome run = Shell("python3 -c " +
                            Quote("import json, sys\n"
                                  "d = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))\n"
                                  "print(json.dumps(" +
                                  expression + "))") +
                            " " + Quote(file.string()));
  fs::remove(file);
  if (run.status != 0) return "<refused: " + run.err + ">";
  return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A new directory, removed at the end of the test.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : path_(fs::temp_directory_path() /
              ("lm-output-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Scratch() { fs::remove_all(path_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string Command(const std::string& program, const std::vector<std::string>& args) {
  std::string command = Quote(program);
  for (const std::string& arg : args) command += " " + Quote(arg);
  return command;
}

// English and German; the German display name, a text and an id carry the hostile text, and
// the German file leaves the text empty and the id out, so that langcheck quotes both.
void WriteHostileTree(const fs::path& root, const std::string& raw) {
  WriteAll(root / "LangAreaForShort.xml",
           "<zeltdoc><module><item lang=\"English\">en-us</item><item lang=\"German\">de-de</item>"
           "</module></zeltdoc>");
  WriteAll(root / "Plugins/XFramePlugin/XFramePlugin_en-us.lang",
           Lang({{"IDS_LANGUAGE_NAME", "English"}, {"IDS_LAYOUT_STYLE", "LTR"}}));
  WriteAll(root / "Plugins/XFramePlugin/XFramePlugin_de-de.lang",
           Lang({{"IDS_LANGUAGE_NAME", "Deutsch" + raw}, {"IDS_LAYOUT_STYLE", "LTR"}}));
  WriteAll(root / "Plugins/Demo/Demo_en-us.lang",
           Lang({{"IDS_H", "Text" + raw}, {"Hostile" + raw, "x"}}));
  WriteAll(root / "Plugins/Demo/Demo_de-de.lang", Lang({{"IDS_H", ""}}));
}

TEST(InertOutput, LangcheckShowsHostileTextsAndPathsAsEscapes) {
  const bool python = HavePython();
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const Scratch scratch(std::string("langcheck-") + h.name);
    const fs::path root = scratch.path() / "tree";
    WriteHostileTree(root, h.raw);
    // The same tree in a folder whose name is hostile too: the library finds no file in a
    // folder whose name is not UTF-8, so this one is only looked at for the name.
    const fs::path named = scratch.path() / ("tree-" + h.raw);
    WriteHostileTree(named, h.raw);

    const Outcome text = Shell(Command(LANGCHECK_EXE, {"--root", root.string(), "--explain"}));
    const Outcome textNamed = Shell(Command(LANGCHECK_EXE, {"--root", named.string()}));
    for (const Outcome* run : {&text, &textNamed}) {
      EXPECT_EQ(RawControl(run->out), "") << run->out;
      EXPECT_EQ(RawControl(run->err), "") << run->err;
    }
    EXPECT_TRUE(Contains(textNamed.out, "tree-" + h.shownRaw + "/\n")) << textNamed.out;
    for (const std::string& part :
         {"(English: \"Text" + h.shownText + "\")", "Hostile" + h.shownText + ": ",
          "\"Deutsch" + h.shownText + "\""}) {
      EXPECT_TRUE(Contains(text.out, part)) << "no " << part << " in\n" << text.out;
    }

    const Outcome json =
        Shell(Command(LANGCHECK_EXE, {"--root", root.string(), "--explain", "--json"}));
    const Outcome jsonNamed = Shell(Command(LANGCHECK_EXE, {"--root", named.string(), "--json"}));
    for (const Outcome* run : {&json, &jsonNamed}) EXPECT_EQ(RawControl(run->out), "") << run->out;
    if (!python) continue;
    EXPECT_EQ(PythonJson(jsonNamed.out, "d['root'].split('/')[-2]"), "\"tree-" + h.jsonRaw + "\"");
    EXPECT_EQ(PythonJson(json.out, "[f['id'] for f in d['findings'] if f['kind'] == 'missing-id']"),
              "[\"Hostile" + h.jsonText + "\"]");
    EXPECT_EQ(
        PythonJson(json.out,
                   "[l['name'] for l in d['explain']['languageList'] if l['code'] == '_de-de']"),
        "[\"Deutsch" + h.jsonText + "\"]");
  }
  if (!python) GTEST_SKIP() << "python3 is not installed: the JSON was not parsed";
}

// The sample installation with localehost and the plug-in, the German display name and a
// module's text hostile.
void InstallHostileHost(const fs::path& root, const std::string& raw) {
  fs::copy(LOCALEMGR_SAMPLES, root, fs::copy_options::recursive);
  fs::copy_file(LOCALEHOST_EXE, root / "localehost");
  fs::copy_file(LOCALEMGR_PLUGIN,
                root / "Plugins/LocaleMgrPlugin" / fs::path(LOCALEMGR_PLUGIN).filename());
  const fs::path german = root / "Plugins/XFramePlugin/XFramePlugin_de-de.lang";
  std::string bytes = lmtest::ReadAll(german);
  const std::string name = ">Deutsch<";
  ASSERT_TRUE(Contains(bytes, name));
  bytes.replace(bytes.find(name), name.size(), ">Deutsch" + raw + "<");
  WriteAll(german, bytes);
  WriteAll(root / "Plugins/Hostile/Hostile_en-us.lang", Lang({{"IDS_H", "Text" + raw}}));
}

TEST(InertOutput, LocalehostShowsHostileTextsAndArgumentsAsEscapes) {
  const bool python = HavePython();
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const Scratch scratch(std::string("localehost-") + h.name);
    InstallHostileHost(scratch.path(), h.raw);
    const std::string host = (scratch.path() / "localehost").string();
    const struct {
      std::vector<std::string> args;
      std::string shown;  // in standard output, or in standard error for a failure
    } textCases[] = {
        {{"list"}, "  Deutsch" + h.shownText + "  (_de-de)\n"},
        {{"get", "IDS_H", "--module", "Hostile"}, "Text" + h.shownText + "\n"},
        {{"--customize", h.raw, "info"}, "customisation: _" + h.shownRaw + "\n"},
        {{"switch", "Klingon" + h.raw}, "unknown language \"Klingon" + h.shownRaw + "\""},
    };
    for (const auto& c : textCases) {
      SCOPED_TRACE(c.args.front());
      const Outcome run = Shell(Command(host, c.args));
      EXPECT_EQ(RawControl(run.out), "") << run.out;
      EXPECT_EQ(RawControl(run.err), "") << run.err;
      EXPECT_TRUE(Contains(run.out + run.err, c.shown)) << "no " << c.shown << " in\n"
                                                        << run.out << run.err;
    }
    const struct {
      std::vector<std::string> args;
      std::string expression;
      std::string value;
    } jsonCases[] = {
        {{"list"},
         "[l['name'] for l in d if l['code'] == '_de-de']",
         "[\"Deutsch" + h.jsonText + "\"]"},
        {{"get", "IDS_H", "--module", "Hostile"}, "d['text']", "\"Text" + h.jsonText + "\""},
        {{"get", "IDS_Q" + h.raw}, "d['id']", "\"IDS_Q" + h.jsonRaw + "\""},
        {{"--customize", h.raw, "info"}, "d['customizeSuffix']", "\"_" + h.jsonRaw + "\""},
        {{"switch", "Klingon" + h.raw},
         "d['error'].split('\"')[1]",
         "\"Klingon" + h.jsonRaw + "\""},
    };
    for (const auto& c : jsonCases) {
      SCOPED_TRACE("--json " + c.args.front());
      std::vector<std::string> args{"--json"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Outcome run = Shell(Command(host, args));
      EXPECT_EQ(RawControl(run.out), "") << run.out;
      if (python) {
        EXPECT_EQ(PythonJson(run.out, c.expression), c.value) << run.out;
      }
    }
  }
  if (!python) GTEST_SKIP() << "python3 is not installed: the JSON was not parsed";
}

TEST(InertOutput, LangconvQuotesCataloguesAndTheirNamesAsEscapes) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.name);
    const Scratch scratch(std::string("langconv-") + h.name);
    const fs::path root = scratch.path() / "tree";
    WriteHostileTree(root, "");
    const fs::path folder = scratch.path() / ("po-" + h.raw);
    const std::string header =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"X-Language-Code: _de-de\\n\"\n";
    // A catalogue for a module named with the hostile text, and a good one in a folder so named.
    WriteAll(folder / "bad.po", header + "\"X-Module: Demo" + h.raw +
                                    "\\n\"\n\n"
                                    "msgctxt \"IDS_H\"\nmsgid \"Text\"\nmsgstr \"Text\"\n");
    WriteAll(folder / "good.po", header +
                                     "\"X-Module: Demo\\n\"\n\n"
                                     "msgctxt \"IDS_H\"\nmsgid \"Text\"\nmsgstr \"Text\"\n");
    const Outcome bad = Shell(
        Command(LANGCONV_EXE, {"import", "--root", root.string(), (folder / "bad.po").string()}));
    EXPECT_NE(bad.status, 0);
    EXPECT_EQ(RawControl(bad.err), "") << bad.err;
    EXPECT_TRUE(Contains(bad.err, "po-" + h.shownRaw + "/bad.po")) << bad.err;
    const Outcome good =
        Shell(Command(LANGCONV_EXE, {"import", "--dry-run", "--root", root.string(),
                                     (folder / "good.po").string()}));
    EXPECT_EQ(RawControl(good.out + good.err), "") << good.out << good.err;
    if (std::string(h.name) == "latin-1") {
      // Files are read by their UTF-16 path, which a folder name that is not UTF-8 has not.
      EXPECT_EQ(good.status, 1);
      EXPECT_TRUE(Contains(good.err, "po-" + h.shownRaw + "/good.po: the path is not UTF-8"))
          << good.err;
    } else {
      EXPECT_EQ(good.status, 0) << good.err;
      EXPECT_TRUE(Contains(good.out, "po-" + h.shownRaw + "/good.po: 2 texts for")) << good.out;
    }
  }
}

TEST(FailedOutput, AStandardOutputThatCannotBeWrittenIsAFailure) {
  const Scratch scratch("full");
  const fs::path root = scratch.path() / "tree";
  InstallHostileHost(root, "");
  const std::string host = (root / "localehost").string();
  const struct {
    std::string command;
    int written;  // the status when the output can be written
    int full;
  } cases[] = {
      {Command(LANGCHECK_EXE, {"--root", root.string()}), 0, 2},
      {Command(LANGCHECK_EXE, {"--root", root.string(), "--json"}), 0, 2},
      {Command(host, {"list"}), 0, 1},
      {Command(host, {"--json", "list"}), 0, 1},
      {Command(host, {"get", "IDS_OK"}), 0, 1},
      {Command(LANGCONV_EXE,
               {"export", "--root", root.string(), "--out", (scratch.path() / "po").string()}),
       0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome written = Shell(c.command);
    EXPECT_EQ(written.status, c.written) << written.err;
    EXPECT_NE(written.out, "");
    const Outcome full = Shell(c.command + " >/dev/full");
    EXPECT_EQ(full.status, c.full) << full.err;
    EXPECT_TRUE(Contains(full.err, "cannot write to standard output")) << full.err;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST(ExhaustedMemory, LangcheckAndLangconvSayWhatTheyWereReading) {
  if (kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no address-space "
                    "limit can be set under it";
  }
  if (Shell("command -v prlimit").status != 0) GTEST_SKIP() << "prlimit is not installed";
  const Scratch scratch("memory");
  const fs::path root = scratch.path() / "tree";
  WriteHostileTree(root, "");
  // A file larger than all the address space the tools get.
  constexpr std::size_t kLimit = 64u << 20;
  WriteAll(root / "Plugins/Big/Big_en-us.lang",
           Lang({{"IDS_BIG", std::string(kLimit + (16u << 20), 'x')}}));
  const std::string limit = "prlimit --as=" + std::to_string(kLimit) + " ";
  const std::vector<std::string> commands = {
      Command(LANGCHECK_EXE, {"--root", root.string()}),
      Command(LANGCONV_EXE,
              {"export", "--root", root.string(), "--out", (scratch.path() / "po").string()}),
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const Outcome run = Shell(limit + command);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, "out of memory while reading Plugins/Big/Big_en-us.lang"))
        << run.err;
  }
}

}  // namespace
