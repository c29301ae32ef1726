#include "po.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>

#include "text_util.h"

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

// Undoes PoQuoted for the text between the quotes of one string; nullopt when malformed.
std::optional<std::string> Unescape(std::string_view text, std::string& problem) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      problem = "a quotation mark inside a string must be written \\\"";
      return std::nullopt;
    }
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
    } else if (e >= '0' && e <= '7') {
      int value = 0;
      std::size_t digits = 0;
      while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
        value = value * 8 + (text[i] - '0');
        ++i;
        ++digits;
      }
      --i;
      out += static_cast<char>(value & 0xFF);
    } else if (e == 'x') {
      int value = 0;
      std::size_t digits = 0;
      while (i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
        const char h = text[++i];
        value = value * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
        ++digits;
      }
      if (digits == 0) {
        problem = "\\x without hexadecimal digits";
        return std::nullopt;
      }
      out += static_cast<char>(value & 0xFF);
    } else {
      problem = std::string("unknown escape \\") + e;
      return std::nullopt;
    }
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

// One entry as read, strings still UTF-8.
struct RawEntry {
  std::map<std::string, std::string> fields;  // msgctxt, msgid, msgstr, msgid_plural, ...
  bool fuzzy = false;
  bool obsolete = false;
  std::string extracted;
  int line = 0;
  bool Empty() const { return fields.empty(); }
};

}  // namespace

std::string WritePo(const Catalog& catalog, const PoHeader& header) {
  const bool isTemplate = catalog.code.empty();
  std::string out;
  out += "# " + catalog.module + (isTemplate ? ": template" : ": language " + catalog.code) +
         ", from Plugins/" + catalog.module + "/" + catalog.module +
         (isTemplate ? std::string(kEnglish) : catalog.code) + ".lang.\n";
  out += "# The string id is the context (msgctxt) of each entry.\n";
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
  if (isTemplate) out += "#, fuzzy\n";
  WriteField(out, "", "msgid", "");
  WriteField(out, "", "msgstr", fields);

  for (const Entry& entry : catalog.entries) {
    out += '\n';
    const char* prefix = entry.obsolete ? "#~ " : "";
    if (!entry.customisation.empty() && !entry.obsolete) {
      out += "#. customisation \"" + entry.customisation + "\" of " + entry.variantOf +
             ": shown instead of it while the host runs that customisation\n";
    }
    if (entry.fuzzy) out += "#, fuzzy\n";
    if (entry.fuzzy && !entry.obsolete) WriteField(out, "#| ", "msgid", Utf8(entry.previousSource));
    WriteField(out, prefix, "msgctxt", Utf8(entry.id));
    WriteField(out, prefix, "msgid", Utf8(entry.source));
    WriteField(out, prefix, "msgstr",
               entry.translated && !isTemplate ? Utf8(entry.target) : std::string());
  }
  return out;
}

bool ReadPo(const std::string& bytes, Catalog& catalog, PoHeader& header,
            std::vector<std::string>& errors) {
  std::vector<RawEntry> raw;
  RawEntry current;
  std::string lastField;
  bool sawString = false;  // the entry has a msgstr: a new keyword starts the next entry
  auto finish = [&] {
    if (!current.Empty()) raw.push_back(std::move(current));
    current = RawEntry{};
    lastField.clear();
    sawString = false;
  };
  auto error = [&](int line, const std::string& message) {
    errors.push_back(std::to_string(line) + ": " + message);
  };

  if (!langcheck::IsValidUtf8(bytes)) errors.push_back("1: the file is not valid UTF-8");
  int lineNumber = 0;
  std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = Trimmed(std::string_view(bytes).substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty()) {
      finish();
      continue;
    }
    bool obsolete = false;
    if (line.starts_with("#~")) {
      obsolete = true;
      line = Trimmed(std::string_view(line).substr(2));
      if (line.starts_with("|")) continue;  // a previous msgid of an obsolete entry
    } else if (line[0] == '#') {
      if (sawString) finish();
      if (line.starts_with("#,")) {
        if (line.find("fuzzy") != std::string::npos) current.fuzzy = true;
      } else if (line.starts_with("#.")) {
        current.extracted += Trimmed(std::string_view(line).substr(2)) + "\n";
      }
      if (current.line == 0) current.line = lineNumber;
      continue;
    }
    std::string keyword;
    std::string_view rest = line;
    if (line[0] != '"') {
      const std::size_t space = line.find_first_of(" \t");
      keyword = line.substr(0, space);
      rest = space == std::string::npos ? std::string_view() : std::string_view(line).substr(space);
      rest = std::string_view(rest).substr(std::min(rest.find('"'), rest.size()));
      if (keyword != "msgctxt" && keyword != "msgid" && keyword != "msgid_plural" &&
          !keyword.starts_with("msgstr")) {
        error(lineNumber, "unknown keyword " + keyword);
        continue;
      }
      if (sawString && (keyword == "msgctxt" || keyword == "msgid")) finish();
      if (current.fields.contains(keyword)) {
        error(lineNumber, keyword + " given twice in one entry");
        continue;
      }
      if (current.line == 0) current.line = lineNumber;
      current.obsolete = current.obsolete || obsolete;
      if (keyword.starts_with("msgstr")) sawString = true;
      lastField = keyword;
      current.fields[keyword];
    } else if (lastField.empty()) {
      error(lineNumber, "a string without a keyword before it");
      continue;
    }
    const std::string quoted = Trimmed(rest);
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
      error(lineNumber, "expected a string in quotation marks");
      continue;
    }
    std::string problem;
    const auto text = Unescape(std::string_view(quoted).substr(1, quoted.size() - 2), problem);
    if (!text) {
      error(lineNumber, problem);
      continue;
    }
    current.fields[lastField] += *text;
  }
  finish();

  std::set<WString> ids;
  bool sawHeader = false;
  for (const RawEntry& entry : raw) {
    if (!entry.fields.contains("msgid")) {
      error(entry.line, "an entry without msgid");
      continue;
    }
    if (entry.fields.contains("msgid_plural")) {
      error(entry.line, "plural forms: a language file holds one text per id");
      continue;
    }
    const auto context = entry.fields.find("msgctxt");
    if (context == entry.fields.end()) {
      if (entry.fields.at("msgid").empty() && !entry.obsolete && !sawHeader) {
        sawHeader = true;
        const std::string& text = entry.fields.count("msgstr") ? entry.fields.at("msgstr") : "";
        std::size_t at = 0;
        while (at < text.size()) {
          const std::size_t feed = text.find('\n', at);
          const std::string field =
              text.substr(at, (feed == std::string::npos ? text.size() : feed) - at);
          at = feed == std::string::npos ? text.size() : feed + 1;
          const std::size_t colon = field.find(':');
          if (colon == std::string::npos) continue;
          const std::string key = field.substr(0, colon);
          const std::string value = Trimmed(std::string_view(field).substr(colon + 1));
          if (key == "X-Module") catalog.module = value;
          if (key == "X-Language-Code") catalog.code = value;
          if (key == "POT-Creation-Date") header.creationDate = value;
          if (key == "PO-Revision-Date") header.revisionDate = value;
          if (key == "Last-Translator") header.lastTranslator = value;
          if (key == "Language-Team") header.languageTeam = value;
          if (key == "Content-Type" && value.find("charset=") != std::string::npos &&
              value.find("charset=UTF-8") == std::string::npos &&
              value.find("charset=utf-8") == std::string::npos) {
            error(entry.line, "only UTF-8 PO files can be read (" + value + ")");
          }
        }
        continue;
      }
      error(entry.line, "an entry without msgctxt: the string id is missing");
      continue;
    }
    const auto translation = entry.fields.find("msgstr");
    if (translation == entry.fields.end()) {
      error(entry.line, "an entry without msgstr");
      continue;
    }
    Entry out;
    out.id = Wide(context->second);
    out.source = Wide(entry.fields.at("msgid"));
    out.target = Wide(translation->second);
    out.translated = !translation->second.empty();
    out.fuzzy = entry.fuzzy;
    out.obsolete = entry.obsolete;
    out.line = entry.line;
    if (!ids.insert(out.id).second) {
      error(entry.line, "the string id " + PoQuoted(context->second) + " is given twice");
      continue;
    }
    catalog.entries.push_back(std::move(out));
  }
  return errors.empty();
}

}  // namespace langconv
