#include "xliff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

#include <pugixml.hpp>

#include "escapes.h"
#include "platform/unicode.h"
#include "po.h"
#include "tools/scan/text_util.h"
#include "xml_check.h"

namespace langconv {

namespace {

using langcheck::Utf8;
using langcheck::Wide;

constexpr char kObsoleteCategory[] = "langconv-obsolete";

bool IsNameToken(const WString& id) {
  if (id.empty()) return false;
  for (const auto c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// Element content: markup characters as entities, a carriage return as a reference and every
// character XML cannot hold as <cp/>.
std::string Content(const WString& text) {
  std::string out;
  for (const lm::CodePoint unit : lm::CodePoints(lm::WStringView(text))) {
    const char32_t c = unit.value;
    const std::size_t i = unit.offset;
    if (unit.length == 2) {
      lm::AppendUtf8(out, c);
      continue;
    }
    if (c == '\r') {
      out += "&#13;";
    } else if (!IsXmlChar(c) || !unit.valid) {
      char cp[32];
      std::snprintf(cp, sizeof cp, "<cp hex=\"%04X\"/>", static_cast<unsigned>(c));
      out += cp;
    } else {
      out += XmlEscape(text.substr(i, 1), false);
      if (c == '\n') out.replace(out.size() - 5, 5, "\n");  // a line feed stays readable
      if (c == '\t') out.replace(out.size() - 4, 4, "\t");
    }
  }
  return out;
}

// The next node after `node` in document order within the subtree of `top`, descending into
// children when `descend`: a walk without recursion, whatever the depth.
pugi::xml_node Next(pugi::xml_node node, const pugi::xml_node& top, bool descend) {
  if (descend && node.first_child()) return node.first_child();
  while (node != top) {
    if (node.next_sibling()) return node.next_sibling();
    node = node.parent();
  }
  return pugi::xml_node();
}

// Where a problem is: "LINE: unit ID". Lines are counted on from the last node asked about, so
// that asking in document order, as the readers do, takes one pass over the bytes.
class Places {
 public:
  explicit Places(std::string_view bytes) : bytes_(bytes) {}
  std::string At(const pugi::xml_node& node, const std::string& unit) const {
    return std::to_string(Line(node)) + ": unit " + PoQuoted(unit);
  }
  int Line(const pugi::xml_node& node) const {
    const std::ptrdiff_t found = node.offset_debug();
    if (found < 0) return 0;
    const auto offset = std::min(static_cast<std::size_t>(found), bytes_.size());
    if (offset < offset_) {
      offset_ = 0;
      line_ = 1;
    }
    line_ +=
        static_cast<int>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_),
                                    bytes_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    offset_ = offset;
    return line_;
  }

 private:
  std::string_view bytes_;
  mutable std::size_t offset_ = 0;
  mutable int line_ = 1;
};

// The text of a <source> or <target>: its character data, inline code points (<cp>) and the
// text of annotations and paired codes (<mrk>, <pc>) at any depth.
void Text(const pugi::xml_node& top, WString& out, std::vector<std::string>& errors,
          const Places& places, const std::string& unit) {
  if (!top) return;
  for (pugi::xml_node node = top.first_child(); node;) {
    bool descend = false;
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      out += Wide(node.value());
    } else if (node.type() == pugi::node_element) {
      const std::string name = node.name();
      if (name == "cp") {
        // hex: the code point in 1 to 6 hexadecimal digits, as XLIFF writes it.
        const std::string hex = node.attribute("hex").value();
        const bool digits = !hex.empty() && hex.size() <= 6 &&
                            hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
        const unsigned long value = digits ? std::strtoul(hex.c_str(), nullptr, 16) : 0;
        if (!digits || value > lm::kLastCodePoint ||
            lm::IsSurrogate(static_cast<char32_t>(value))) {
          errors.push_back(places.At(node, unit) + ": <cp> with a bad hex value" +
                           (hex.size() <= 16 ? " " + PoQuoted(hex) : std::string()));
        } else if (value == 0) {
          errors.push_back(places.At(node, unit) +
                           ": <cp hex=\"0000\"/> is a NUL character, which would end the text");
        } else {
          lm::AppendUtf16(out, static_cast<char32_t>(value));
        }
      } else if (name == "mrk" || name == "pc") {
        descend = true;
      } else if (name == "sm" || name == "em") {
        // markers of an annotation: no text of their own
      } else {
        errors.push_back(places.At(node, unit) + ": the inline element <" + name +
                         "> has no place in a language file's text");
      }
    }
    node = Next(node, top, descend);
  }
}

void Unit(const pugi::xml_node& node, Catalog& catalog, std::vector<std::string>& errors,
          std::set<WString>& ids, const Places& places) {
  Entry entry;
  const pugi::xml_attribute name = node.attribute("name");
  const std::string id = name ? name.value() : node.attribute("id").value();
  entry.id = Wide(id);
  entry.line = places.Line(node);
  const std::string where = std::to_string(entry.line) + ": unit " + PoQuoted(id);
  for (pugi::xml_node note : node.child("notes").children("note")) {
    if (std::strcmp(note.attribute("category").value(), kObsoleteCategory) == 0) {
      entry.obsolete = true;
    }
  }
  bool allTargets = true;
  bool anySegment = false;
  for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling()) {
    const bool segment = std::strcmp(part.name(), "segment") == 0;
    if (!segment && std::strcmp(part.name(), "ignorable") != 0) continue;
    anySegment = anySegment || segment;
    const auto count = [&part](const char* child) {
      const auto children = part.children(child);
      return std::distance(children.begin(), children.end());
    };
    if (count("source") != 1 || count("target") > 1) {
      errors.push_back(places.At(part, id) + ": a <" + part.name() +
                       "> needs one <source> and at most one <target>");
    }
    const std::size_t sourceStart = entry.source.size();
    Text(part.child("source"), entry.source, errors, places, id);
    if (const pugi::xml_node target = part.child("target")) {
      Text(target, entry.target, errors, places, id);
    } else if (segment) {
      allTargets = false;
    } else {
      entry.target += entry.source.substr(sourceStart);  // an ignorable part stays as it is
    }
  }
  if (!anySegment) errors.push_back(where + ": no segment");
  entry.translated = allTargets && !entry.target.empty();
  if (!entry.translated) entry.target.clear();
  if (!ids.insert(entry.id).second) {
    errors.push_back(where + ": the string id is given twice");
    return;
  }
  catalog.entries.push_back(std::move(entry));
}

// The units of a <file>, in groups at any depth.
void Units(const pugi::xml_node& file, Catalog& catalog, std::vector<std::string>& errors,
           std::set<WString>& ids, const Places& places) {
  for (pugi::xml_node node = file.first_child(); node;) {
    const bool group = node.type() == pugi::node_element && std::strcmp(node.name(), "group") == 0;
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "unit") == 0) {
      Unit(node, catalog, errors, ids, places);
    }
    node = Next(node, file, group);
  }
}

}  // namespace

bool WriteXliff(const Catalog& catalog, std::string& out, std::string& error) {
  std::set<WString> taken;
  for (const Entry& entry : catalog.entries) taken.insert(entry.id);
  std::size_t made = 0;
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" srcLang=\"" +
         LanguageTag(kEnglish, '-') + "\" trgLang=\"" + LanguageTag(catalog.code, '-') + "\">\n";
  out += "  <file id=\"" + XmlEscape(Wide(catalog.module), true) + "\" original=\"Plugins/" +
         XmlEscape(Wide(catalog.module + "/" + catalog.module + catalog.code), true) + ".lang\">\n";
  for (const Entry& entry : catalog.entries) {
    std::string unit = "    <unit id=\"";
    if (IsNameToken(entry.id)) {
      unit += Utf8(entry.id) + "\"";
    } else {
      WString id;
      do {
        id = Wide("langconv-" + std::to_string(++made));
      } while (taken.contains(id));
      for (const auto c : entry.id) {
        if (!IsXmlChar(c) && !lm::IsSurrogate(c)) {
          error = "the string id " + PoQuoted(Utf8(entry.id)) +
                  " holds a character that an XML attribute cannot hold";
          return false;
        }
      }
      unit += Utf8(id) + "\" name=\"" + XmlEscape(entry.id, true) + "\"";
    }
    out += unit + ">\n";
    if (entry.obsolete) {
      out += "      <notes><note category=\"" + std::string(kObsoleteCategory) +
             "\">only in this language: the English file does not have this id</note></notes>\n";
    } else if (!entry.customisation.empty()) {
      out += "      <notes><note category=\"customisation\">customisation \"" +
             XmlEscape(Wide(entry.customisation), false) + "\" of " +
             XmlEscape(Wide(entry.variantOf), false) +
             ": shown instead of it while the host runs that customisation</note></notes>\n";
    }
    out += std::string("      <segment state=\"") + (entry.translated ? "translated" : "initial") +
           "\">\n";
    out += "        <source xml:space=\"preserve\">" + Content(entry.source) + "</source>\n";
    if (entry.translated) {
      out += "        <target xml:space=\"preserve\">" + Content(entry.target) + "</target>\n";
    }
    out += "      </segment>\n    </unit>\n";
  }
  out += "  </file>\n</xliff>\n";
  return true;
}

bool ReadXliff(std::string bytes, Catalog& catalog, std::vector<std::string>& errors) {
  // pugixml takes much that is not XML; what it is given here is.
  if (const auto problem = CheckWellFormed(bytes, "unit")) {
    errors.push_back(std::to_string(problem->line) + ": " +
                     (problem->record.empty() ? "" : "unit " + PoQuoted(problem->record) + ": ") +
                     "not well-formed XML: " + problem->reason);
    return false;
  }
  const Places places(bytes);
  pugi::xml_document document;
  // A conforming reading: line ends normalised, references decoded, blanks kept, blanks in
  // attribute values made spaces.
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(),
                           pugi::parse_escapes | pugi::parse_eol | pugi::parse_cdata |
                               pugi::parse_ws_pcdata | pugi::parse_wconv_attribute,
                           pugi::encoding_utf8);
  if (!parsed) {
    errors.push_back("offset " + std::to_string(parsed.offset) +
                     ": not well-formed: " + parsed.description());
    return false;
  }
  const pugi::xml_node root = document.document_element();
  if (std::strcmp(root.name(), "xliff") != 0 ||
      std::strcmp(root.attribute("version").value(), "2.0") != 0) {
    errors.push_back("the root element is not <xliff version=\"2.0\">");
    return false;
  }
  std::size_t files = 0;
  std::set<WString> ids;
  for (pugi::xml_node file : root.children("file")) {
    if (++files > 1) {
      errors.push_back("more than one <file>: one module per XLIFF file");
      break;
    }
    catalog.module = file.attribute("id").value();
    const std::string original = file.attribute("original").value();
    const std::string prefix = "Plugins/" + catalog.module + "/" + catalog.module;
    if (original.starts_with(prefix) && original.ends_with(".lang")) {
      catalog.code = original.substr(prefix.size(), original.size() - prefix.size() - 5);
    } else {
      std::string tag = root.attribute("trgLang").value();
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      catalog.code = "_" + tag;
    }
    Units(file, catalog, errors, ids, places);
  }
  if (files == 0) errors.push_back("no <file>");
  return errors.empty();
}

}  // namespace langconv
