#include "xliff.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <pugixml.hpp>

#include "escapes.h"
#include "po.h"
#include "text_util.h"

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
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                      text[i + 1] <= 0xDFFF;
    if (pair) {
      out += Utf8(text.substr(i, 2));
      ++i;
      continue;
    }
    if (c == '\r') {
      out += "&#13;";
    } else if (!IsXmlChar(c) || (c >= 0xD800 && c <= 0xDFFF)) {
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

void Text(const pugi::xml_node& node, WString& out, std::vector<std::string>& errors,
          const std::string& where) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += Wide(child.value());
    } else if (child.type() == pugi::node_element) {
      const std::string name = child.name();
      if (name == "cp") {
        const char* hex = child.attribute("hex").value();
        char* end = nullptr;
        const unsigned long value = std::strtoul(hex, &end, 16);
        if (*hex == '\0' || *end != '\0' || value > 0x10FFFF) {
          errors.push_back(where + ": <cp> with a bad hex value");
        } else if (value >= 0x10000) {
          out += static_cast<LMChar>(0xD800 + ((value - 0x10000) >> 10));
          out += static_cast<LMChar>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
          out += static_cast<LMChar>(value);
        }
      } else if (name == "mrk" || name == "pc") {
        Text(child, out, errors, where);
      } else if (name == "sm" || name == "em") {
        // markers of an annotation: no text of their own
      } else {
        errors.push_back(where + ": the inline element <" + name +
                         "> has no place in a language file's text");
      }
    }
  }
}

void Units(const pugi::xml_node& parent, Catalog& catalog, std::vector<std::string>& errors,
           std::set<WString>& ids) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (std::strcmp(node.name(), "group") == 0) {
      Units(node, catalog, errors, ids);
      continue;
    }
    if (std::strcmp(node.name(), "unit") != 0) continue;
    Entry entry;
    const pugi::xml_attribute name = node.attribute("name");
    entry.id = Wide(name ? name.value() : node.attribute("id").value());
    const std::string where = "unit " + std::string(node.attribute("id").value());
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
      Text(part.child("source"), entry.source, errors, where);
      if (const pugi::xml_node target = part.child("target")) {
        Text(target, entry.target, errors, where);
      } else if (segment) {
        allTargets = false;
      } else {
        Text(part.child("source"), entry.target, errors, where);
      }
    }
    if (!anySegment) errors.push_back(where + ": no segment");
    entry.translated = allTargets && !entry.target.empty();
    if (!entry.translated) entry.target.clear();
    if (!ids.insert(entry.id).second) {
      errors.push_back(where + ": the string id " + Utf8(entry.id) + " is given twice");
      continue;
    }
    catalog.entries.push_back(std::move(entry));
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
        if (!IsXmlChar(c) && !(c >= 0xD800 && c <= 0xDFFF)) {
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
  pugi::xml_document document;
  // A conforming reading: line ends normalised, references decoded, blanks kept.
  const pugi::xml_parse_result parsed = document.load_buffer(
      bytes.data(), bytes.size(),
      pugi::parse_escapes | pugi::parse_eol | pugi::parse_cdata | pugi::parse_ws_pcdata,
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
    Units(file, catalog, errors, ids);
  }
  if (files == 0) errors.push_back("no <file>");
  return errors.empty();
}

}  // namespace langconv
