#include "po.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>

#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

using langcheck::Utf8;
using langcheck::Wide;

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#if defined(_WIN32)
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
  return text;
}

// keyword "text", or keyword "" and one line per piece when the text has inner line feeds.
void WriteField(std::string& out, const char* prefix, const char* keyword,
                const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  out += prefix;
  out += keyword;
  if (pieces.size() <= 1) {
    out += ' ' + PoQuoted(text) + '\n';
    return;
  }
  out += " \"\"\n";
  for (const std::string& piece : pieces) out += prefix + PoQuoted(piece) + '\n';
}

constexpr char kCFormat[] = "c-format";
constexpr char kNoCFormat[] = "no-c-format";

constexpr char kCustomisationStart[] = "customisation \"";
constexpr char kCustomisationMiddle[] = "\" of ";
constexpr char kCustomisationEnd[] = ": shown instead of it while the host runs that customisation";

// The text of a PO comment line after its mark ("#", "#.", ...): one blank after the mark is
// the writer's, the rest is the comment's.
std::string CommentText(std::string_view afterMark) {
  if (afterMark.starts_with(' ')) afterMark.remove_prefix(1);
  return std::string(afterMark);
}

void WriteComment(std::string& out, const char* mark, const std::string& text) {
  out += mark;
  if (!text.empty()) out += ' ' + text;
  out += '\n';
}

// Undoes PoQuoted for the text between the quotes of one string; nullopt when malformed. As
// msgfmt reads them, an octal escape has up to three digits and a hexadecimal one every digit
// that follows; either stands for one byte, and one beyond a byte is refused (msgfmt keeps its
// last byte, which is not what the translator wrote).
std::optional<std::string> Unescape(std::string_view text, std::string& problem) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) {
      problem = "a backslash at the end of a string";
      return std::nullopt;
    }
    const char e = text[i];
    static const std::map<char, char> kSimple = {
        {'n', '\n'}, {'t', '\t'},  {'r', '\r'}, {'a', '\a'},  {'b', '\b'}, {'f', '\f'},
        {'v', '\v'}, {'\\', '\\'}, {'"', '"'},  {'\'', '\''}, {'?', '?'}};
    if (const auto simple = kSimple.find(e); simple != kSimple.end()) {
      out += simple->second;
      continue;
    }
    const bool octal = e >= '0' && e <= '7';
    if (!octal && e != 'x') {
      problem = e > ' ' && e < 0x7F ? std::string("unknown escape \\") + e
                                    : "a backslash before a character no escape begins with";
      return std::nullopt;
    }
    const std::size_t begin = octal ? i : i + 1;
    std::size_t end = begin;
    unsigned value = 0;
    bool beyondByte = false;
    while (end < text.size() && (octal ? end - begin < 3 && text[end] >= '0' && text[end] <= '7'
                                       : std::isxdigit(static_cast<unsigned char>(text[end])))) {
      const char d = text[end++];
      value = value * (octal ? 8u : 16u) +
              static_cast<unsigned>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
      if (value > 0xFF) {
        beyondByte = true;
        value = 0;  // the digits still count, the value no longer matters
      }
    }
    const std::string escape = "\\" + std::string(text.substr(i, end - i));
    if (end == begin) {
      problem = "\\x without hexadecimal digits";
      return std::nullopt;
    }
    if (beyondByte) {
      problem = "the escape " + (escape.size() > 24 ? escape.substr(0, 20) + "..." : escape) +
                " stands for more than one byte (at most " + (octal ? "\\377" : "\\xff") + ")";
      return std::nullopt;
    }
    out += static_cast<char>(value);
    i = end - 1;
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) {
    --end;
  }
  return std::string(text.substr(begin, end - begin));
}

// A text from a PO file as messages show it: in PO notation, bytes that are not UTF-8 as
// octal escapes, so that the message itself stays UTF-8.
std::string Shown(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length <= bytes.size() && langcheck::IsValidUtf8(bytes.substr(i, length))) {
      const std::string quoted = PoQuoted(bytes.substr(i, length));
      out.append(quoted, 1, quoted.size() - 2);
      i += length;
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(lead));
      out += octal;
      ++i;
    }
  }
  return out + '"';
}

bool IsKeyword(const std::string& keyword) {
  if (keyword == "msgctxt" || keyword == "msgid" || keyword == "msgid_plural" ||
      keyword == "msgstr") {
    return true;
  }
  // msgstr[N]
  if (!keyword.starts_with("msgstr[") || !keyword.ends_with(']') || keyword.size() < 9) {
    return false;
  }
  for (std::size_t i = 7; i + 1 < keyword.size(); ++i) {
    if (keyword[i] < '0' || keyword[i] > '9') return false;
  }
  return true;
}

// One line of strings with perhaps a keyword before them: `keyword "a" "b"` or `"a"`. The
// strings go to `text`, one after the other; false, with `problem`, when the line is malformed.
bool ReadFieldLine(std::string_view line, std::string& keyword, std::string& text,
                   std::string& problem) {
  std::size_t at = 0;
  while (at < line.size() && (std::isalnum(static_cast<unsigned char>(line[at])) ||
                              line[at] == '_' || line[at] == '[' || line[at] == ']')) {
    ++at;
  }
  keyword = std::string(line.substr(0, at));
  if (!keyword.empty() && !IsKeyword(keyword)) {
    problem = "unknown keyword " + keyword;
    return false;
  }
  std::size_t strings = 0;
  for (;;) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (at == line.size()) break;
    if (line[at] != '"') {
      problem = strings == 0 && keyword.empty()
                    ? "neither a keyword, a string nor a comment: " + Shown(line.substr(0, 40))
                    : "expected a string in quotation marks";
      return false;
    }
    std::size_t close = at + 1;
    while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2u : 1u;
    if (close >= line.size()) {
      problem = "expected a string in quotation marks (it has no closing one)";
      return false;
    }
    const auto piece = Unescape(line.substr(at + 1, close - at - 1), problem);
    if (!piece) return false;
    text += *piece;
    ++strings;
    at = close + 1;
  }
  return true;
}

// Why a string of an entry cannot become a language file's text, if it cannot.
std::optional<std::string> TextProblem(const std::string& text) {
  if (text.find('\0') != std::string::npos) {
    return "holds a NUL character (\\000 or a NUL byte), which would end the text there";
  }
  if (!langcheck::IsValidUtf8(text)) {
    return "is not valid UTF-8 (bytes such as \\377, raw or as escapes, are no characters)";
  }
  return std::nullopt;
}

// The customisation note WritePo writes, read back into the entry's fields.
bool ReadCustomisationNote(std::string_view comment, Entry& entry) {
  const std::string_view start = kCustomisationStart;
  const std::string_view end = kCustomisationEnd;
  if (comment.size() < start.size() + end.size() || !comment.starts_with(start) ||
      !comment.ends_with(end)) {
    return false;
  }
  const std::string_view inner =
      comment.substr(start.size(), comment.size() - start.size() - end.size());
  const std::size_t middle = inner.find(kCustomisationMiddle);
  if (middle == std::string_view::npos || middle == 0) return false;
  entry.customisation = inner.substr(0, middle);
  entry.variantOf = inner.substr(middle + std::string_view(kCustomisationMiddle).size());
  return true;
}

// The entry's flags with the format flag its English text calls for, as xgettext gives it: an
// English file is the source, so its text decides, not a flag a translator's file brought. An
// obsolete entry has no English text and keeps the flags it had.
std::vector<std::string> FlagsOf(const Entry& entry) {
  if (entry.obsolete) return entry.flags;
  std::vector<std::string> flags;
  if (langcheck::IsPrintfFormat(entry.source)) {
    flags.emplace_back(kCFormat);
  } else if (entry.source.find(static_cast<LMChar>('%')) != WString::npos) {
    flags.emplace_back(kNoCFormat);
  }
  for (const std::string& flag : entry.flags) {
    if (flag != kCFormat && flag != kNoCFormat) flags.push_back(flag);
  }
  return flags;
}

struct Field {
  std::string text;
  int line = 0;
};

// One entry as read, strings still UTF-8.
struct RawEntry {
  std::map<std::string, Field> fields;    // msgctxt, msgid, msgstr, msgid_plural, ...
  std::map<std::string, Field> previous;  // "#|" msgctxt, msgid
  bool fuzzy = false;
  bool obsolete = false;
  std::vector<std::string> comments;
  std::vector<std::string> extracted;
  std::vector<std::string> references;
  std::vector<std::string> flags;
  int line = 0;
  bool broken = false;  // a line of it was refused (and reported)
  bool Empty() const { return fields.empty() && previous.empty(); }
};

}  // namespace

std::string WritePo(const Catalog& catalog, const PoHeader& header) {
  const bool isTemplate = catalog.code.empty();
  std::string out;
  if (header.comments.empty()) {
    out += "# " + catalog.module + (isTemplate ? ": template" : ": language " + catalog.code) +
           ", from Plugins/" + catalog.module + "/" + catalog.module +
           (isTemplate ? std::string(kEnglish) : catalog.code) + ".lang.\n";
    out += "# The string id is the context (msgctxt) of each entry.\n";
  }
  for (const std::string& comment : header.comments) WriteComment(out, "#", comment);
  const std::string now = Now();
  std::string fields;
  fields += "Project-Id-Version: " + catalog.module + "\n";
  fields += "Report-Msgid-Bugs-To: \n";
  fields +=
      "POT-Creation-Date: " + (header.creationDate.empty() ? now : header.creationDate) + "\n";
  fields += "PO-Revision-Date: " +
            (!header.revisionDate.empty() ? header.revisionDate
             : isTemplate                 ? std::string("YEAR-MO-DA HO:MI+ZONE")
                                          : now) +
            "\n";
  fields += "Last-Translator: " + header.lastTranslator + "\n";
  fields += "Language-Team: " + header.languageTeam + "\n";
  fields += "Language: " + (isTemplate ? std::string() : LanguageTag(catalog.code, '_')) + "\n";
  fields += "MIME-Version: 1.0\n";
  fields += "Content-Type: text/plain; charset=UTF-8\n";
  fields += "Content-Transfer-Encoding: 8bit\n";
  fields += "X-Generator: langconv\n";
  fields += "X-Module: " + catalog.module + "\n";
  if (!isTemplate) fields += "X-Language-Code: " + catalog.code + "\n";
  if (isTemplate || header.fuzzy) out += "#, fuzzy\n";
  WriteField(out, "", "msgid", "");
  WriteField(out, "", "msgstr", fields);

  for (const Entry& entry : catalog.entries) {
    out += '\n';
    // In the order gettext writes them.
    for (const std::string& comment : entry.comments) WriteComment(out, "#", comment);
    if (!entry.customisation.empty()) {
      out += "#. " + std::string(kCustomisationStart) + entry.customisation + kCustomisationMiddle +
             entry.variantOf + kCustomisationEnd + "\n";
    }
    for (const std::string& comment : entry.extracted) WriteComment(out, "#.", comment);
    std::string places;
    for (const std::string& place : entry.references) {
      if (!places.empty() && places.size() + 1 + place.size() > 79) {
        out += places + '\n';
        places.clear();
      }
      places += (places.empty() ? "#: " : " ") + place;
    }
    if (!places.empty()) out += places + '\n';
    std::string flags = entry.fuzzy ? "fuzzy" : "";
    for (const std::string& flag : FlagsOf(entry)) flags += (flags.empty() ? "" : ", ") + flag;
    if (!flags.empty()) out += "#, " + flags + "\n";
    const char* previous = entry.obsolete ? "#~| " : "#| ";
    if (entry.previousId) WriteField(out, previous, "msgctxt", Utf8(*entry.previousId));
    if (entry.previousSource) WriteField(out, previous, "msgid", Utf8(*entry.previousSource));
    const char* prefix = entry.obsolete ? "#~ " : "";
    WriteField(out, prefix, "msgctxt", Utf8(entry.id));
    WriteField(out, prefix, "msgid", Utf8(entry.source));
    WriteField(out, prefix, "msgstr",
               entry.translated && !isTemplate ? Utf8(entry.target) : std::string());
  }
  return out;
}

namespace {

// Reads the lines of a PO file into entries, strings still UTF-8. A refused line is reported
// and marks its entry broken, so that one fault gives one message.
class LineReader {
 public:
  explicit LineReader(std::vector<std::string>& errors) : errors_(errors) {}

  // One line, its blanks trimmed.
  void Read(const std::string& line, int number) {
    if (line.empty()) return;
    std::string_view rest = line;
    bool obsolete = false;
    bool isPrevious = false;
    if (rest.starts_with("#~")) {
      obsolete = true;
      rest.remove_prefix(2);
      if (rest.starts_with('|')) {
        isPrevious = true;
        rest.remove_prefix(1);
      }
    } else if (rest.starts_with("#|")) {
      isPrevious = true;
      rest.remove_prefix(2);
    } else if (rest[0] == '#') {
      Comment(line, rest, number);
      return;
    }
    const std::string fieldLine = Trimmed(rest);
    if (fieldLine.empty()) return;  // a bare "#~" or "#|"
    std::string keyword;
    std::string strings;
    std::string problem;
    if (!ReadFieldLine(fieldLine, keyword, strings, problem)) {
      Refuse(number, problem);
      // A keyword still begins its field, so that the entries after it stay apart.
      if (keyword.empty() || !IsKeyword(keyword)) return;
    }
    if (isPrevious) {
      PreviousField(keyword, strings, number);
    } else {
      EntryField(keyword, strings, obsolete, number);
    }
  }

  std::vector<RawEntry> Entries() {
    Finish();
    return std::move(entries_);
  }

 private:
  void Finish() {
    if (!current_.Empty()) entries_.push_back(std::move(current_));
    current_ = RawEntry{};
    text_ = previous_ = nullptr;
    sawString_ = false;
  }

  void Refuse(int line, const std::string& message) {
    errors_.push_back(std::to_string(line) + ": " + message);
    current_.broken = true;
  }

  void Begin(int line) {
    if (current_.line == 0) current_.line = line;
  }

  // Comments come before their entry's keywords: one after a msgstr starts the next entry.
  void Comment(const std::string& line, std::string_view rest, int number) {
    if (sawString_) Finish();
    if (const auto problem = TextProblem(line)) {
      Refuse(number, "a comment that " + *problem);
      return;
    }
    Begin(number);
    const char mark = rest.size() > 1 ? rest[1] : '\0';
    if (mark == ',') {
      Flags(rest.substr(2));
    } else if (mark == '.') {
      current_.extracted.push_back(CommentText(rest.substr(2)));
    } else if (mark == ':') {
      std::string_view places = rest.substr(2);
      while (!places.empty()) {
        const std::size_t blank = std::min(places.find_first_of(" \t"), places.size());
        if (blank > 0) current_.references.emplace_back(places.substr(0, blank));
        places.remove_prefix(std::min(blank + 1, places.size()));
      }
    } else {
      current_.comments.push_back(CommentText(rest.substr(1)));
    }
  }

  void Flags(std::string_view flags) {
    while (!flags.empty()) {
      const std::size_t comma = std::min(flags.find(','), flags.size());
      const std::string flag = Trimmed(flags.substr(0, comma));
      flags.remove_prefix(std::min(comma + 1, flags.size()));
      if (flag == "fuzzy") {
        current_.fuzzy = true;
      } else if (!flag.empty()) {
        current_.flags.push_back(flag);
      }
    }
  }

  // A "#|" line: a previous msgctxt or msgid, or a string continuing one.
  void PreviousField(const std::string& keyword, const std::string& strings, int number) {
    if (keyword.empty()) {
      if (previous_ == nullptr) {
        Refuse(number, "a string without a keyword before it");
      } else {
        previous_->text += strings;
      }
      return;
    }
    if (sawString_) Finish();
    if (keyword != "msgctxt" && keyword != "msgid" && keyword != "msgid_plural") {
      Refuse(number, "a previous text (#|) of " + keyword);
      return;
    }
    if (current_.previous.contains(keyword)) {
      Refuse(number, "#| " + keyword + " given twice in one entry");
      return;
    }
    Begin(number);
    previous_ = &current_.previous[keyword];
    *previous_ = Field{strings, number};
  }

  void EntryField(const std::string& keyword, const std::string& strings, bool obsolete,
                  int number) {
    if (keyword.empty()) {
      if (text_ == nullptr) {
        Refuse(number, "a string without a keyword before it");
      } else {
        text_->text += strings;
      }
      return;
    }
    if (sawString_ && (keyword == "msgctxt" || keyword == "msgid")) Finish();
    if (current_.fields.contains(keyword)) {
      Refuse(number, keyword + " given twice in one entry");
      return;
    }
    if (keyword == "msgctxt" && !current_.fields.empty()) {
      Refuse(number, "msgctxt after msgid: the context comes first");
      return;
    }
    Begin(number);
    current_.obsolete = current_.obsolete || obsolete;
    if (keyword.starts_with("msgstr")) sawString_ = true;
    text_ = &current_.fields[keyword];
    *text_ = Field{strings, number};
  }

  std::vector<std::string>& errors_;
  std::vector<RawEntry> entries_;
  RawEntry current_;
  Field* text_ = nullptr;      // where a line of strings alone goes
  Field* previous_ = nullptr;  // where a "#|" line of strings alone goes
  bool sawString_ = false;     // the entry has a msgstr: a new keyword starts the next entry
};

// The header entry's fields into the catalogue and the header.
void ReadHeader(const RawEntry& entry, Catalog& catalog, PoHeader& header,
                std::vector<std::string>& errors) {
  const auto found = entry.fields.find("msgstr");
  const std::string fields = found != entry.fields.end() ? found->second.text : "";
  const std::string at = std::to_string(entry.line) + ": ";
  if (const auto problem = TextProblem(fields)) {
    errors.push_back(at + "the header " + *problem);
    return;
  }
  header.comments = entry.comments;
  header.fuzzy = entry.fuzzy;
  std::size_t start = 0;
  while (start < fields.size()) {
    const std::size_t feed = fields.find('\n', start);
    const std::string field =
        fields.substr(start, (feed == std::string::npos ? fields.size() : feed) - start);
    start = feed == std::string::npos ? fields.size() : feed + 1;
    const std::size_t colon = field.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = field.substr(0, colon);
    const std::string value = Trimmed(std::string_view(field).substr(colon + 1));
    if (key == "X-Module") catalog.module = value;
    if (key == "X-Language-Code") catalog.code = value;
    if (key == "Language") header.language = value;
    if (key == "POT-Creation-Date") header.creationDate = value;
    if (key == "PO-Revision-Date") header.revisionDate = value;
    if (key == "Last-Translator") header.lastTranslator = value;
    if (key == "Language-Team") header.languageTeam = value;
    if (key == "Content-Type" && value.find("charset=") != std::string::npos &&
        value.find("charset=UTF-8") == std::string::npos &&
        value.find("charset=utf-8") == std::string::npos) {
      errors.push_back(at + "only UTF-8 PO files can be read (" + Shown(value) + ")");
    }
  }
}

// Every string of the entry must be the translator's text exactly: false, with the reasons in
// `errors`, when one is not.
bool StringsUsable(const RawEntry& entry, const std::string& id, std::vector<std::string>& errors) {
  bool usable = true;
  for (const auto& [keyword, field] : entry.fields) {
    if (const auto problem = TextProblem(field.text)) {
      errors.push_back(std::to_string(field.line) + ": " +
                       (keyword == "msgctxt" ? "the string id " + Shown(id)
                                             : "the " + keyword + " of " + Shown(id)) +
                       " " + *problem);
      usable = false;
    }
  }
  for (const auto& [keyword, field] : entry.previous) {
    if (const auto problem = TextProblem(field.text)) {
      errors.push_back(std::to_string(field.line) + ": the previous " + keyword + " (#|) of " +
                       Shown(id) + " " + *problem);
      usable = false;
    }
  }
  return usable;
}

// A checked entry with its id (msgctxt) and translation (msgstr) as the catalogue's entry.
Entry ToEntry(RawEntry& entry, const std::string& id, const std::string& translation) {
  Entry out;
  out.id = Wide(id);
  out.source = Wide(entry.fields.at("msgid").text);
  out.target = Wide(translation);
  out.translated = !translation.empty();
  out.fuzzy = entry.fuzzy;
  out.obsolete = entry.obsolete;
  out.line = entry.line;
  if (const auto found = entry.previous.find("msgctxt"); found != entry.previous.end()) {
    out.previousId = Wide(found->second.text);
  }
  if (const auto found = entry.previous.find("msgid"); found != entry.previous.end()) {
    out.previousSource = Wide(found->second.text);
  }
  out.comments = std::move(entry.comments);
  out.references = std::move(entry.references);
  out.flags = std::move(entry.flags);
  for (std::string& comment : entry.extracted) {
    if (out.customisation.empty() && ReadCustomisationNote(comment, out)) continue;
    out.extracted.push_back(std::move(comment));
  }
  return out;
}

// The entries read into the catalogue (the first one without a context and with an empty msgid
// is the header), each checked.
void ReadEntries(std::vector<RawEntry>& raw, Catalog& catalog, PoHeader& header,
                 std::vector<std::string>& errors) {
  const auto error = [&errors](int line, const std::string& message) {
    errors.push_back(std::to_string(line) + ": " + message);
  };
  std::set<WString> ids;
  bool sawHeader = false;
  for (RawEntry& entry : raw) {
    if (entry.broken) continue;
    if (!entry.fields.contains("msgid")) {
      error(entry.line, "an entry without msgid");
    } else if (entry.fields.contains("msgid_plural")) {
      error(entry.line, "plural forms: a language file holds one text per id");
    } else if (const auto context = entry.fields.find("msgctxt"); context == entry.fields.end()) {
      if (entry.fields.at("msgid").text.empty() && !entry.obsolete && !sawHeader) {
        sawHeader = true;
        ReadHeader(entry, catalog, header, errors);
      } else {
        error(entry.line, "an entry without msgctxt: the string id is missing");
      }
    } else if (const auto translation = entry.fields.find("msgstr");
               translation == entry.fields.end()) {
      error(entry.line, "an entry without msgstr");
    } else if (const std::string& id = context->second.text; StringsUsable(entry, id, errors)) {
      Entry out = ToEntry(entry, id, translation->second.text);
      if (!ids.insert(out.id).second) {
        error(entry.line, "the string id " + Shown(id) + " is given twice");
        continue;
      }
      catalog.entries.push_back(std::move(out));
    }
  }
}

}  // namespace

bool ReadPo(const std::string& bytes, Catalog& catalog, PoHeader& header,
            std::vector<std::string>& errors) {
  LineReader reader(errors);
  int lineNumber = 0;
  std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    reader.Read(Trimmed(std::string_view(bytes).substr(start, end - start)), ++lineNumber);
    start = end + 1;
  }
  std::vector<RawEntry> raw = reader.Entries();
  ReadEntries(raw, catalog, header, errors);
  return errors.empty();
}

}  // namespace langconv
