/*
 * Finds the first place where a document breaks the XML rules checked here, and reports its
 * offset, line, reason and the record around it. CheckWellFormed runs a Checker, which passes once
 * over the whole text for bad characters and then starts again to read the declaration, the root
 * element and what surrounds it. The steps share the cursor at_ and the stack of open elements
 * open_. A step that fails records the problem through Fail and returns false, which its callers
 * hand up to Run. Nothing of the document's content is handed back.
 */
#include "tools/scan/xml_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/unicode.h"

namespace scan {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

// Code point 0 is in none of the ranges, so a failed Decode ends a name without a test of its own.
bool IsNameStart(char32_t c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// The code point of the UTF-8 sequence at bytes[at] and its length; 0 bytes and code point 0
// (no name character) when it is none (overlong, a surrogate, beyond U+10FFFF, cut short).
std::size_t Decode(std::string_view bytes, std::size_t at, char32_t& c) {
  const lm::Decoded decoded = lm::DecodeUtf8(bytes, at);
  c = decoded.valid ? decoded.value : 0;
  return decoded.valid ? decoded.length : 0;
}

using lm::AppendUtf8;

std::string CodePoint(char32_t c) {
  // The longest result is "U+", eight hex digits and the closing zero, 11 bytes in all; short
  // values are padded, as in U+0001.
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// A piece of the document for a message: at most 32 bytes, cut at a character boundary (the
// bytes were found to be UTF-8 before any message quotes them).
std::string Quoted(std::string_view text) {
  std::size_t end = std::min<std::size_t>(text.size(), 32);
  // If a two-byte character fills bytes 31 and 32, byte 32 is a continuation, so the cut moves
  // back to 31 and leaves the whole character out. The dots come on top of the 32 bytes.
  while (end < text.size() && end > 0 && lm::IsUtf8Continuation(text[end])) {
    --end;
  }
  return std::string(text.substr(0, end)) + (end < text.size() ? "..." : "");
}

// One pass over one document. at_ must never go beyond the end of bytes_, and open_ holds the
// elements begun but not yet closed, the innermost last. The cursor and the stack are not reset,
// so an object serves for a single Run.
class Checker {
 public:
  Checker(std::string_view bytes, std::string_view recordElement, XmlRules rules)
      : bytes_(bytes), recordElement_(recordElement), rules_(rules) {}

  // Characters must come first: the later steps and the quotes in messages count on valid UTF-8.
  std::optional<XmlProblem> Run() {
    if (!Characters()) {
      // The elements open where the character is: those the document cut there leaves open.
      Checker prefix(bytes_.substr(0, at_), recordElement_, rules_);
      // The second checker sees only text that has passed the character test, so it cannot start a
      // third. Its own reason and offset are dropped; just the record is taken, and the problem
      // keeps the place of the bad character.
      if (prefix.Run()) problem_->record = prefix.problem_->record;
      return problem_;
    }
    if (bytes_.starts_with("\xEF\xBB\xBF")) at_ = 3;
    // The byte after "<?xml" must be a blank or '?', so that <?xml-stylesheet ...?> is left to
    // Misc as an ordinary processing instruction.
    if (Ahead("<?xml") && at_ + 5 < bytes_.size() &&
        (IsBlank(bytes_[at_ + 5]) || bytes_[at_ + 5] == '?') && !Declaration()) {
      return problem_;
    }
    if (!Misc(false)) return problem_;
    // Misc(false) succeeds at a '<' or at the end of the bytes, so an empty document or one of
    // comments alone ends here.
    if (at_ >= bytes_.size() || bytes_[at_] != '<') {
      Fail("no root element");
      return problem_;
    }
    if (!Content() || !Misc(true)) return problem_;
    return std::nullopt;
  }

 private:
  struct Open {
    std::string_view name;
    std::string record;
  };

  // Always returns false, so that a step can write return Fail(...). The place is wherever at_
  // stands, so callers move it back first when the problem began earlier. A second call replaces
  // the first problem, which Reference and Declaration use to put their own reason over that of
  // Name.
  bool Fail(const std::string& reason) {
    XmlProblem problem;
    problem.offset = std::min(at_, bytes_.size());
    problem.line =
        1 + static_cast<int>(std::count(
                bytes_.begin(),
                bytes_.begin() + static_cast<std::ptrdiff_t>(std::min(at_, bytes_.size())), '\n'));
    problem.reason = reason;
    // Searched from the innermost element outwards, so a fault in a child of a record is reported
    // under that record.
    for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
      if (IsRecord(open->name)) {
        problem.record = open->record;
        break;
      }
    }
    problem_ = std::move(problem);
    return false;
  }

  // Whether elements of this name are records: one of the names `recordElement_` lists.
  bool IsRecord(std::string_view name) const {
    std::string_view names = recordElement_;
    while (!names.empty()) {
      // The last name has no bar after it: bar becomes the remaining length, and removing that
      // much ends the loop. For "a|b" the names tried are a, then b; an empty list matches no
      // element name.
      const std::size_t bar = std::min(names.find('|'), names.size());
      if (names.substr(0, bar) == name) return true;
      names.remove_prefix(std::min(bar + 1, names.size()));
    }
    return false;
  }

  // substr throws when at_ is beyond the end, but gives an empty view exactly at the end, so this
  // may be asked there and answers false.
  bool Ahead(std::string_view text) const { return bytes_.substr(at_).starts_with(text); }

  // Tells whether a blank was there, for the places where XML demands one, such as between two
  // attributes.
  bool SkipBlanks() {
    const std::size_t from = at_;
    while (at_ < bytes_.size() && IsBlank(bytes_[at_])) ++at_;
    return at_ > from;
  }

  // Every character of the document is UTF-8 and one XML allows.
  bool Characters() {
    // Uses at_ itself as the counter, so that Fail reports the bad character and Run can cut the
    // document there. After success it goes back to 0 for the real reading.
    for (at_ = 0; at_ < bytes_.size();) {
      char32_t c = 0;
      const std::size_t length = Decode(bytes_, at_, c);
      if (length == 0) return Fail("bytes that are not UTF-8 (only UTF-8 files can be read)");
      // A length above 0 with code point 0 is a genuine NUL; a sequence that cannot be decoded has
      // length 0 and was caught above.
      if (c == 0) return Fail("a NUL byte, which XML does not allow");
      if (!IsXmlChar(c)) {
        return Fail("the character " + CodePoint(c) + ", which XML does not allow");
      }
      at_ += length;
    }
    at_ = 0;
    return true;
  }

  // Reads the longest name at the cursor as a view into the document. When there is none, at_ has
  // not moved. The first character has the stricter test: a1 is a name, 1a is not.
  bool Name(std::string_view& name, const char* what) {
    const std::size_t from = at_;
    while (at_ < bytes_.size()) {
      char32_t c = 0;
      const std::size_t length = Decode(bytes_, at_, c);
      if (!(at_ == from ? IsNameStart(c) : IsNameChar(c))) break;
      at_ += length;
    }
    if (at_ == from) return Fail(std::string("expected ") + what);
    name = bytes_.substr(from, at_ - from);
    return true;
  }

  bool Expect(std::string_view text, const std::string& reason) {
    if (!Ahead(text)) return Fail(reason);
    at_ += text.size();
    return true;
  }

  // A reference at '&', its character appended to `out`.
  bool Reference(std::string& out) {
    // Kept so that every failure below is reported at the '&' and not somewhere inside the
    // reference.
    const std::size_t start = at_++;
    if (Ahead("#")) {
      // Only a small x marks hexadecimal. &#X41; is read as decimal, finds no digit at the X and
      // fails.
      const bool hex = Ahead("#x");
      at_ += hex ? 2 : 1;
      const std::size_t digits = at_;
      char32_t value = 0;
      while (at_ < bytes_.size() && (hex ? std::isxdigit(static_cast<unsigned char>(bytes_[at_]))
                                         : bytes_[at_] >= '0' && bytes_[at_] <= '9')) {
        const char d = bytes_[at_++];
        // Setting bit 0x20 makes a capital letter small, so 'F' and 'f' both give 15.
        const char32_t digit = static_cast<char32_t>(d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10);
        // Once above 0x10FFFF the value stays put while the remaining digits are still read, so a
        // very long number cannot wrap round to an allowed character. For &#x41; it goes 4, then 4
        // * 16 + 1 = 65, the letter A.
        value = value > 0x10FFFF ? value : value * (hex ? 16u : 10u) + digit;
      }
      if (at_ == digits || !Ahead(";")) {
        at_ = start;
        return Fail("a character reference without digits or ';': " + Quoted(bytes_.substr(start)));
      }
      ++at_;
      if (!IsXmlChar(value)) {
        // Quoted before at_ goes back to the '&', since the length is taken from at_.
        const std::string reference = Quoted(bytes_.substr(start, at_ - start));
        at_ = start;
        return Fail("the character reference " + reference + " stands for " +
                    (value > 0x10FFFF ? "no character" : CodePoint(value)) +
                    ", which XML does not allow");
      }
      AppendUtf8(out, value);
      return true;
    }
    std::string_view name;
    if (!Name(name, "a name after '&'") || !Ahead(";")) {
      at_ = start;
      return Fail("a '&' that begins no reference (write &amp;): " + Quoted(bytes_.substr(start)));
    }
    ++at_;
    // The five entities XML defines by itself. No others can exist, because Misc refuses the
    // document type declaration that would declare them.
    static constexpr std::pair<std::string_view, char> kPredefined[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& [entity, c] : kPredefined) {
      if (name == entity) {
        out += c;
        return true;
      }
    }
    at_ = start;
    return Fail("the entity &" + Quoted(name) +
                "; is not declared (the file declares none: write the character itself or a "
                "numeric character reference)");
  }

  // A quoted attribute value, normalised as XML does (blanks to spaces, references decoded).
  bool AttributeValue(std::string& value) {
    // Appends to the value, so callers pass an empty string. On success at_ stands after the
    // closing quotation mark.
    if (at_ >= bytes_.size() || (bytes_[at_] != '"' && bytes_[at_] != '\'')) {
      return Fail("an attribute value without quotation marks");
    }
    const char quote = bytes_[at_++];
    while (at_ < bytes_.size() && bytes_[at_] != quote) {
      const char c = bytes_[at_];
      if (c == '<') return Fail("a '<' inside an attribute value (write &lt;)");
      if (c == '&') {
        // What a reference stands for is added as it is: &#10; stays a line feed, while a line
        // feed typed in the value becomes a space.
        if (!Reference(value)) return false;
        continue;
      }
      // Moves on to the line feed while c still holds the carriage return, so the pair becomes one
      // space, not two.
      if (c == '\r' && at_ + 1 < bytes_.size() && bytes_[at_ + 1] == '\n') ++at_;
      value += IsBlank(c) ? ' ' : c;
      ++at_;
    }
    if (at_ >= bytes_.size()) return Fail("an attribute value that is not closed");
    ++at_;
    return true;
  }

  // "<?xml version=... ?>" at the start.
  bool Declaration() {
    at_ += 5;
    // version, then perhaps encoding, then perhaps standalone.
    static constexpr std::string_view kNames[] = {"version", "encoding", "standalone"};
    // Index in kNames of the first name still allowed. The search starts there, so a repeated or
    // misplaced name is not found: after encoding, next is 2 and only standalone is left. Leaving
    // encoding out is fine.
    std::size_t next = 0;
    for (;;) {
      const bool blank = SkipBlanks();
      // Tested before the blank is demanded, because "?>" may follow the last value directly.
      if (Ahead("?>")) break;
      std::string_view name;
      if (!blank || !Name(name, "a pseudo-attribute of the XML declaration")) {
        return Fail("a malformed XML declaration");
      }
      std::size_t k = next;
      while (k < std::size(kNames) && kNames[k] != name) ++k;
      if (k == std::size(kNames)) {
        return Fail("the XML declaration has no place for " + Quoted(name) + " there");
      }
      if (next == 0 && k != 0) return Fail("the XML declaration names no version first");
      next = k + 1;
      SkipBlanks();
      if (!Expect("=", "a malformed XML declaration")) return false;
      SkipBlanks();
      std::string value;
      if (!AttributeValue(value)) return false;
      // Needs at least one digit after "1.": 1.0 and 1.1 pass, "1." and 2.0 do not.
      if (name == "version" && !(value.size() > 2 && value.starts_with("1.") &&
                                 value.find_first_not_of("0123456789", 2) == std::string::npos)) {
        return Fail("the XML version " + Quoted(value) + ", which is no 1.x");
      }
      // Only the XLIFF rules hold the file to the encoding it declares, in capitals or small
      // letters; under other rules the name is not looked at here.
      if (name == "encoding" && rules_ == XmlRules::kXliff) {
        std::string folded = value;
        for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (folded != "utf-8") {
          return Fail("the file declares the encoding " + Quoted(value) +
                      ": only UTF-8 files can be read");
        }
      }
      if (name == "standalone" && value != "yes" && value != "no") {
        return Fail("standalone must be yes or no");
      }
    }
    // Reached with next still 0 by a declaration that holds nothing, such as <?xml?>.
    if (next == 0) return Fail("the XML declaration names no version");
    at_ += 2;
    return true;
  }

  bool Comment() {
    at_ += 4;
    // XML forbids "--" inside a comment, so the first one found must begin the closing "-->". An
    // ending of "--->" therefore fails as well. The search starts after the opening, whose own
    // dashes do not count.
    const std::size_t dashes = bytes_.find("--", at_);
    if (dashes == std::string_view::npos) return Fail("a comment that is not closed");
    at_ = dashes;
    if (!Ahead("-->")) return Fail("'--' inside a comment");
    at_ += 3;
    return true;
  }

  bool ProcessingInstruction() {
    at_ += 2;
    std::string_view target;
    if (!Name(target, "the target of a processing instruction")) return false;
    std::string folded(target);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The target xml is reserved in any mix of case. A real declaration was read by Run before
    // this, so one met here comes too late, even if only a blank stands before it.
    if (folded == "xml") return Fail("an XML declaration that is not at the start");
    // After the target comes either the end or a blank; <?a+b?> has neither.
    if (!Ahead("?>") && !SkipBlanks()) return Fail("a malformed processing instruction");
    const std::size_t end = bytes_.find("?>", at_);
    if (end == std::string_view::npos) return Fail("a processing instruction that is not closed");
    at_ = end + 2;
    return true;
  }

  // Comments, processing instructions and blanks before or after the root element.
  bool Misc(bool afterRoot) {
    // Leaves through the end of the bytes, a failure or, before the root, a '<' that is not
    // consumed, because StartTag expects to stand on it. The longer openings are tested ahead of
    // the plain '<', which would match them too.
    for (;;) {
      SkipBlanks();
      if (at_ >= bytes_.size()) return true;
      if (Ahead("<!--")) {
        if (!Comment()) return false;
      } else if (Ahead("<?")) {
        if (!ProcessingInstruction()) return false;
      } else if (Ahead("<!DOCTYPE")) {
        return Fail(rules_ == XmlRules::kXliff
                        ? "a document type declaration (an XLIFF file has none)"
                        : "a document type declaration (a language file has none)");
      } else if (afterRoot) {
        return Fail("something after the root element: " + Quoted(bytes_.substr(at_)));
      } else if (Ahead("<")) {
        return true;
      } else {
        return Fail("text before the root element: " + Quoted(bytes_.substr(at_)));
      }
    }
  }

  // Puts the element on open_ only once its '>' is reached. A fault inside the tag is therefore
  // reported under the enclosing record, and an element closed by '/>' never gets on the stack.
  bool StartTag() {
    ++at_;
    Open open;
    if (!Name(open.name, "an element name after '<'")) return false;
    std::vector<std::string_view> names;
    std::string name;
    std::string id;
    for (;;) {
      const bool blank = SkipBlanks();
      if (Ahead("/>") || Ahead(">")) break;
      if (!blank) return Fail("expected a blank, '>' or '/>' after " + Quoted(open.name));
      std::string_view attribute;
      if (!Name(attribute, "an attribute name")) return false;
      SkipBlanks();
      if (!Expect("=", "an attribute without '=': " + Quoted(attribute))) return false;
      SkipBlanks();
      std::string value;
      if (!AttributeValue(value)) return false;
      names.push_back(attribute);
      // If both attributes are given, the one written later wins.
      if (attribute == "name" || attribute == "resname") name = std::move(value);
      if (attribute == "id") id = std::move(value);
    }
    // Sorting puts equal names side by side, so one pass finds a repeat. Names are compared as
    // written, prefix included.
    std::sort(names.begin(), names.end());
    if (const auto twice = std::adjacent_find(names.begin(), names.end()); twice != names.end()) {
      return Fail("the attribute " + Quoted(*twice) + " given twice in <" + Quoted(open.name) +
                  ">");
    }
    // An empty name counts as none, so the id is used then too.
    open.record = name.empty() ? std::move(id) : std::move(name);
    if (Ahead("/>")) {
      at_ += 2;
      return true;
    }
    ++at_;
    open_.push_back(std::move(open));
    return true;
  }

  // Needs at least one open element, since it reads open_.back(); Content calls it only while the
  // stack is not empty.
  bool EndTag() {
    at_ += 2;
    std::string_view name;
    if (!Name(name, "an element name after '</'")) return false;
    SkipBlanks();
    if (!Expect(">", "a malformed end tag")) return false;
    if (name != open_.back().name) {
      return Fail("</" + Quoted(name) + "> closes <" + Quoted(open_.back().name) + ">");
    }
    open_.pop_back();
    return true;
  }

  // The root element and everything in it.
  bool Content() {
    if (!StartTag()) return false;
    std::string ignored;
    // Nesting lives in open_ and not in recursive calls, so deep documents do not use up the call
    // stack. A root closed by '/>' leaves the stack empty and the loop is skipped. Each branch
    // either moves at_ forward or fails, so the loop ends.
    while (!open_.empty()) {
      if (at_ >= bytes_.size()) return Fail("<" + Quoted(open_.back().name) + "> is not closed");
      if (Ahead("</")) {
        if (!EndTag()) return false;
      } else if (Ahead("<!--")) {
        if (!Comment()) return false;
      } else if (Ahead("<![CDATA[")) {
        const std::size_t end = bytes_.find("]]>", at_);
        if (end == std::string_view::npos) return Fail("a CDATA section that is not closed");
        at_ = end + 3;
      } else if (Ahead("<?")) {
        if (!ProcessingInstruction()) return false;
      } else if (Ahead("<!")) {
        return Fail("a declaration inside an element: " + Quoted(bytes_.substr(at_)));
      } else if (Ahead("<")) {
        if (!StartTag()) return false;
      } else if (Ahead("&")) {
        // The decoded character is not needed, only the check; clearing keeps the string from
        // growing with the document.
        ignored.clear();
        if (!Reference(ignored)) return false;
      } else {
        // Takes the text up to the next '<' or '&', or to the end, where the next round reports
        // the unclosed element.
        const std::size_t end = std::min(bytes_.find_first_of("<&", at_), bytes_.size());
        // The search stays within this run of text. In "]]&gt;" the run ends at the '&', so the
        // escaped form passes.
        const std::size_t close = bytes_.substr(at_, end - at_).find("]]>");
        if (close != std::string_view::npos) {
          at_ += close;
          return Fail("']]>' in text (write ]]&gt;)");
        }
        at_ = end;
      }
    }
    return true;
  }

  std::string_view bytes_;
  std::string_view recordElement_;
  XmlRules rules_;
  std::size_t at_ = 0;
  std::vector<Open> open_;
  std::optional<XmlProblem> problem_;
};

}  // namespace

// Gives no value when the document passes, else the first problem met. A new Checker for every
// call starts with an empty stack and the cursor at 0.
std::optional<XmlProblem> CheckWellFormed(std::string_view bytes, std::string_view recordElement,
                                          XmlRules rules) {
  return Checker(bytes, recordElement, rules).Run();
}

}  // namespace scan
