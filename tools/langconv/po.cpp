#include "po.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>

#include "po_parts.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

using scan::Utf8;
using scan::Wide;
using namespace po_parts;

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
    if (key == "Plural-Forms") header.pluralForms = value;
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
  // The id as a place is the writer's (po_parts.h).
  std::erase(out.references, id);
  out.flags = std::move(entry.flags);
  for (std::string& comment : entry.extracted) {
    if (out.customisation.empty() && ReadCustomisationNote(comment, out)) continue;
    out.extracted.push_back(std::move(comment));
  }
  return out;
}

// An entry without msgctxt whose places (`#:`) hold one that names a string id (IsIdPlace), and
// only one, takes it for its id, as translate-toolkit's xliff2po writes the unit ids of an
// XLIFF file (and the string ids langconv's XLIFF 1.2 files name as places where it takes them
// for PO ones).
void TakeIdFromPlace(RawEntry& entry) {
  const auto msgid = entry.fields.find("msgid");
  if (entry.fields.contains("msgctxt") || msgid == entry.fields.end() ||
      (msgid->second.text.empty() && !entry.fields.contains("msgid_plural"))) {
    return;
  }
  if (auto id = TakeIdPlace(entry.references)) entry.fields["msgctxt"] = Field{*id, entry.line};
}

// msgstr[n] in an entry without msgid_plural, in msgfmt's words.
std::string NoPluralId(const std::string& id) {
  return "missing 'msgid_plural' section: msgstr[n] in " + Shown(id) +
         ", which has no msgid_plural";
}

// The msgstr[0], msgstr[1], ... of a plural entry (msgid_plural) as its family's forms; false,
// with a message, when it has a plain msgstr or skips an index.
bool ReadPluralStrings(const RawEntry& entry, Entry& out, std::vector<std::string>& errors) {
  out.plural.emplace();
  out.plural->sourcePlural = Wide(entry.fields.at("msgid_plural").text);
  out.target.clear();
  out.translated = false;
  std::size_t count = 0;
  for (const auto& [keyword, field] : entry.fields) {
    if (!keyword.starts_with("msgstr")) continue;
    const std::string index = keyword.size() > 8 ? keyword.substr(7, keyword.size() - 8) : "";
    if (index.empty() || index.size() > 1 || index[0] > '5') {
      errors.push_back(std::to_string(field.line) + ": " + keyword + " in the plural entry " +
                       Shown(Utf8(out.id)) + " (msgid_plural): its forms are msgstr[0] to " +
                       "msgstr[5]");
      return false;
    }
    const auto at = static_cast<std::size_t>(index[0] - '0');
    if (out.plural->indexed.size() <= at) out.plural->indexed.resize(at + 1);
    out.plural->indexed[at] = Wide(field.text);
    ++count;
  }
  if (count == 0 || count != out.plural->indexed.size()) {
    errors.push_back(std::to_string(entry.line) + ": the plural entry " + Shown(Utf8(out.id)) +
                     " needs msgstr[0], msgstr[1], ... without a gap");
    return false;
  }
  return true;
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
    TakeIdFromPlace(entry);
    const bool plural = entry.fields.contains("msgid_plural");
    if (!entry.fields.contains("msgid")) {
      error(entry.line, "an entry without msgid");
    } else if (const auto context = entry.fields.find("msgctxt"); context == entry.fields.end()) {
      if (entry.fields.at("msgid").text.empty() && !entry.obsolete && !sawHeader) {
        sawHeader = true;
        ReadHeader(entry, catalog, header, errors);
      } else {
        error(entry.line, "an entry without msgctxt: the string id is missing");
      }
    } else if (const auto translation = entry.fields.find(plural ? "msgstr[0]" : "msgstr");
               translation == entry.fields.end()) {
      const bool indexed =
          std::any_of(entry.fields.begin(), entry.fields.end(),
                      [](const auto& field) { return field.first.starts_with("msgstr["); });
      error(entry.line, plural    ? "a plural entry (msgid_plural) without msgstr[0]"
                        : indexed ? NoPluralId(context->second.text)
                                  : "an entry without msgstr");
    } else if (const std::string& id = context->second.text; StringsUsable(entry, id, errors)) {
      Entry out = ToEntry(entry, id, translation->second.text);
      if (plural ? !ReadPluralStrings(entry, out, errors) : entry.fields.size() != 3) {
        if (!plural) error(entry.line, NoPluralId(id));
        continue;
      }
      // A family and a plain id may have the same name: msgid_plural tells them apart.
      if (!ids.insert(out.id + (plural ? WString(1, static_cast<LMChar>(':')) : WString()))
               .second) {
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
