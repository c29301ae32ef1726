/*
 * Turns the texts of catalogue units into XLIFF inline markup and back, for both the 1.2 and the
 * 2.0 form. On the way out, the English text is cut into plain characters and numbered placeholder
 * codes, and the translation is then matched against those numbers. On the way in, codes are
 * resolved through tables filled earlier in the same unit, so the reader needs the original data
 * first, then the source, then the target. Reading problems are added to a shared error list with
 * line and unit, and reading goes on.
 */
#include "xliff_parts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "escapes.h"
#include "platform/unicode.h"
#include "po.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langconv::xliff {

namespace {

using scan::Utf8;
using scan::Wide;

// ASCII only, which is narrower than what XML allows in a name token: an id with an accented
// letter counts as no token and travels in the name attribute instead.
bool IsNameToken(const WString& id) {
  if (id.empty()) return false;
  for (const auto c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// Whether a placeholder can be an inline code: it holds only characters that element content
// holds as they are (a carriage return or a character XML cannot hold stays text).
bool CodeCanHold(WStringView text) {
  for (const lm::CodePoint c : lm::CodePoints(text)) {
    if (!c.valid || c.value == '\r' || !IsXmlChar(c.value)) return false;
  }
  return true;
}

}  // namespace

std::string CustomisationNote(const Entry& entry) {
  return "customisation \"" + entry.customisation + "\" of " + entry.variantOf +
         ": shown instead of it while the host runs that customisation";
}

// A note has no inline codes to carry a character XML cannot hold, so such a character, or an
// invalid one, becomes the replacement character. Unlike unit texts, notes may therefore come back
// changed.
std::string NoteContent(const std::string& utf8) {
  const WString wide = Wide(utf8);
  WString text;
  text.reserve(wide.size());
  for (const lm::CodePoint c : lm::CodePoints(lm::WStringView(wide))) {
    lm::AppendUtf16(text, c.valid && IsXmlChar(c.value) ? c.value : lm::kReplacementCharacter);
  }
  return XmlEscape(text, false);
}

// All ids are collected before the first one is written, so that a made-up id cannot clash with a
// real one further down the catalogue.
UnitIds::UnitIds(const Catalog& catalog) {
  for (const Entry& entry : catalog.entries) taken_.insert(entry.id);
}

bool UnitIds::Attributes(const Entry& entry, const char* nameAttribute, std::string& out,
                         std::string& error) {
  if (IsNameToken(entry.id)) {
    out = "id=\"" + Utf8(entry.id) + "\"";
    return true;
  }
  for (const auto c : entry.id) {
    // The loop sees single UTF-16 units, and half of a surrogate pair is no XML character by
    // itself, so surrogates are let through here.
    if (!IsXmlChar(c) && !lm::IsSurrogate(c)) {
      error = "the string id " + PoQuoted(Utf8(entry.id)) +
              " holds a character that an XML attribute cannot hold";
      return false;
    }
  }
  // The counter only goes up, so no made-up id comes twice. If the catalogue itself has
  // "langconv-1", the first made-up id is "langconv-2".
  WString id;
  do {
    id = Wide("langconv-" + std::to_string(++made_));
  } while (taken_.contains(id));
  out = "id=\"" + Utf8(id) + "\" " + nameAttribute + "=\"" + XmlEscape(entry.id, true) + "\"";
  return true;
}

// The source alone decides whether printf conversions count as placeholders, for the translation
// too. Writing it here fills codes_ before Target can look for matches.
InlineWriter::InlineWriter(XliffVersion version, const WString& source)
    : version_(version), printf_(scan::IsPrintfFormat(source)) {
  source_ = Write(source, false);
}

std::string InlineWriter::Target(const WString& text) { return Write(text, true); }

// Each source placeholder gets a new number; a target placeholder takes the first unused number
// with the same text. With the source "%d of %d", the target "%d von %d" gets 1 and 2, and a third
// "%d" there would be added to codes_ as 3.
std::string InlineWriter::Write(const WString& text, bool target) {
  std::string out;
  std::vector<bool> used(codes_.size(), false);
  std::size_t at = 0;
  for (const scan::PlaceholderSpan& span : scan::PlaceholderSpans(text, printf_)) {
    const WString code = text.substr(span.offset, span.length);
    // `at` stays where it is, so the skipped placeholder goes out as plain characters with the
    // next run.
    if (!CodeCanHold(code)) continue;
    Characters(out, WStringView(text).substr(at, span.offset - at));
    at = span.offset + span.length;
    std::size_t number = codes_.size();
    if (target) {
      for (std::size_t i = 0; i < used.size(); ++i) {
        if (!used[i] && codes_[i] == code) {
          number = i;
          break;
        }
      }
    }
    if (number == codes_.size()) codes_.push_back(code);
    // A number just added to codes_ lies past the end of `used`, which keeps its size from the
    // start of the call.
    if (number < used.size()) used[number] = true;
    const std::string id = std::to_string(number + 1);
    if (version_ == XliffVersion::k12) {
      out += "<ph id=\"" + id + "\">" + XmlEscape(code, false) + "</ph>";
    } else {
      out +=
          "<ph id=\"" + id + "\" dataRef=\"d" + id + "\" equiv=\"" + XmlEscape(code, true) + "\"/>";
    }
  }
  Characters(out, WStringView(text).substr(at));
  return out;
}

void InlineWriter::Characters(std::string& out, WStringView text) {
  for (const lm::CodePoint unit : lm::CodePoints(text)) {
    const char32_t c = unit.value;
    const std::size_t i = unit.offset;
    if (unit.length == 2) {
      lm::AppendUtf8(out, c);
    } else if (c == '\r') {
      // This test has to precede the next ones: a carriage return is a valid XML character, but a
      // parser would turn a literal one into a line feed.
      out += "&#13;";
    } else if (!IsXmlChar(c) || !unit.valid) {
      char code[64];
      if (version_ == XliffVersion::k12) {
        // codePoints_ runs on from the source to the target, so these ids do not repeat within one
        // writer.
        std::snprintf(code, sizeof code, "<x id=\"cp%zu\" ctype=\"x-cp-%04X\"/>", ++codePoints_,
                      static_cast<unsigned>(c));
      } else {
        std::snprintf(code, sizeof code, "<cp hex=\"%04X\"/>", static_cast<unsigned>(c));
      }
      out += code;
    } else if (c == '\n' || c == '\t') {
      out += static_cast<char>(c);  // line feeds and tabs stay readable
    } else {
      out += XmlEscape(text.substr(i, 1), false);
    }
  }
}

// Call it after Target, which may still add codes. Entry i is written as "d" plus i + 1, the name
// Write puts in dataRef.
std::string InlineWriter::OriginalData(const std::string& indent) const {
  if (codes_.empty() || version_ != XliffVersion::k20) return std::string();
  std::string out = indent + "<originalData>";
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    out += "<data id=\"d" + std::to_string(i + 1) + "\">" + XmlEscape(codes_[i], false) + "</data>";
  }
  return out + "</originalData>\n";
}

std::string Places::At(const pugi::xml_node& node, const std::string& unit) const {
  return std::to_string(Line(node)) + ": unit " + PoQuoted(unit);
}

// Counts line feeds from the last position asked for and starts again from the top only for an
// earlier node, so asking in document order scans the bytes once. A node without a known offset
// gives 0.
int Places::Line(const pugi::xml_node& node) const {
  const std::ptrdiff_t found = node.offset_debug();
  if (found < 0) return 0;
  const auto offset = std::min(static_cast<std::size_t>(found), bytes_.size());
  if (offset < offset_) {
    offset_ = 0;
    line_ = 1;
  }
  line_ += static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                       bytes_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  offset_ = offset;
  return line_;
}

// Document-order step without recursion; a null node ends the walk. `node` must lie below `top`,
// since the climb to the parents stops only there. Without `descend`, the children of `node` are
// passed over.
pugi::xml_node Next(pugi::xml_node node, const pugi::xml_node& top, bool descend) {
  if (descend && node.first_child()) return node.first_child();
  while (node != top) {
    if (node.next_sibling()) return node.next_sibling();
    node = node.parent();
  }
  return pugi::xml_node();
}

void InlineReader::OriginalData(const pugi::xml_node& originalData) {
  for (pugi::xml_node data : originalData.children("data")) {
    WString text;
    // Read as no source, so that nothing inside <data> is recorded as a code of the source text.
    Read(data, text, false);
    data_[data.attribute("id").value()] = std::move(text);
  }
}

void InlineReader::Problem(const pugi::xml_node& node, const std::string& message) {
  errors_.push_back(places_.At(node, unit_) + ": " + message);
}

// Appends to `out`, and leaves it alone for a missing element. Wrappers such as <g> lose their
// tags but keep their content: "<g>Open</g> file" gives "Open file". An element with no place here
// is reported and its content skipped.
void InlineReader::Read(const pugi::xml_node& top, WString& out, bool source) {
  if (!top) return;
  for (pugi::xml_node node = top.first_child(); node;) {
    bool descend = false;
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      out += Wide(node.value());
    } else if (node.type() == pugi::node_element && !Code(node, out, source)) {
      const std::string name = node.name();
      if (name == "mrk" || name == (version_ == XliffVersion::k12 ? "g" : "pc")) {
        descend = true;
      } else if (version_ == XliffVersion::k20 && (name == "sm" || name == "em")) {
        // markers of an annotation: no text of their own
      } else {
        Problem(node, "the inline element <" + name + "> has no place in a language file's text");
      }
    }
    node = Next(node, top, descend);
  }
}

bool InlineReader::Code(const pugi::xml_node& node, WString& out, bool source) {
  const std::string name = node.name();
  const std::string id = node.attribute("id").value();
  const std::size_t start = out.size();
  if (version_ == XliffVersion::k20 && name == "cp") {
    CodePoint(node, node.attribute("hex").value(), out);
    return true;
  }
  if (version_ == XliffVersion::k12 && name == "x" &&
      std::string_view(node.attribute("ctype").value()).starts_with("x-cp-")) {
    // Skips the five characters of "x-cp-", leaving "000B" of "x-cp-000B". Code points return
    // early and are not recorded by id, as each carries its own value.
    CodePoint(node, node.attribute("ctype").value() + 5, out);
    return true;
  }
  if (name == "ph" && version_ == XliffVersion::k12) {
    // Only the direct text of <ph> counts; elements nested in it are passed over.
    for (pugi::xml_node part : node.children()) {
      if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) {
        out += Wide(part.value());
      }
    }
    if (out.size() == start) CodeById(node, out);
  } else if (name == "ph" && node.attribute("dataRef")) {
    const auto data = data_.find(node.attribute("dataRef").value());
    if (data == data_.end()) {
      Problem(node, "<ph> names no <data> of the unit's <originalData>");
    } else {
      out += data->second;
    }
  } else if (name == "ph" || (name == "x" && version_ == XliffVersion::k12)) {
    if (const pugi::xml_attribute equiv = node.attribute("equiv-text");
        equiv && version_ == XliffVersion::k12) {
      out += Wide(equiv.value());
    } else {
      CodeById(node, out);
    }
  } else {
    return false;
  }
  // What was appended since `start` is the text of this code. The first code of an id wins; a
  // later one in the source does not replace it.
  if (source) sourceCodes_.try_emplace(id, out.substr(start));
  return true;
}

// Finds only what has been read of the source so far, so in the source itself a code can refer
// only to an earlier one.
void InlineReader::CodeById(const pugi::xml_node& node, WString& out) {
  const auto code = sourceCodes_.find(node.attribute("id").value());
  if (code == sourceCodes_.end()) {
    Problem(node, std::string("<") + node.name() +
                      "> stands for no text: the source has no code of its id");
  } else {
    out += code->second;
  }
}

// hex: the code point in 1 to 6 hexadecimal digits, as XLIFF writes it.
void InlineReader::CodePoint(const pugi::xml_node& node, const std::string& hex, WString& out) {
  // Six digits are enough for the last code point, 10FFFF, and the length limit keeps strtoul from
  // overflowing.
  const bool digits = !hex.empty() && hex.size() <= 6 &&
                      hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  const unsigned long value = digits ? std::strtoul(hex.c_str(), nullptr, 16) : 0;
  const std::string element = version_ == XliffVersion::k12 ? "<x ctype>" : "<cp>";
  if (!digits || value > lm::kLastCodePoint || lm::IsSurrogate(static_cast<char32_t>(value))) {
    Problem(node, element + " with a bad hex value" +
                      (hex.size() <= 16 ? " " + PoQuoted(hex) : std::string()));
  } else if (value == 0) {
    Problem(node,
            (version_ == XliffVersion::k12 ? "<x ctype=\"x-cp-0000\"/>" : "<cp hex=\"0000\"/>") +
                std::string(" is a NUL character, which would end the text"));
  } else {
    lm::AppendUtf16(out, static_cast<char32_t>(value));
  }
}

// The entry must be a plural form: formOf is dereferenced unchecked.
std::string PluralNote(const Entry& entry) {
  return "plural form \"" + std::string(localemgr::PluralCategoryName(entry.formOf->second)) +
         "\" of " + scan::Utf8(entry.formOf->first) +
         ": the text for the numbers of that category in this language";
}

// A note of another kind is dropped without an error. For an obsolete note only the kind matters,
// not its text.
void ReadNote(const std::string& kind, const std::string& text, Entry& entry) {
  if (kind == kObsoleteNote) {
    entry.obsolete = true;
  } else if (kind == kDeveloperNote) {
    entry.extracted.push_back(text);
  } else if (kind == kTranslatorNote) {
    entry.comments.push_back(text);
  } else if (kind == kLocationNote) {
    entry.references.push_back(text);
  }
}

}  // namespace langconv::xliff
