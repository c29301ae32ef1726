// XLIFF 1.2 (xliff.h): the writer and the reader of one file.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include <pugixml.hpp>

#include "escapes.h"
#include "plural_forms.h"
#include "po.h"
#include "po_parts.h"
#include "tools/scan/text_util.h"
#include "xliff.h"
#include "xliff_parts.h"

namespace langconv {

// These two are declared again in xliff.cpp and in no header, so a change of parameters has to be
// made in both places or the program does not link. They must also stay outside the unnamed
// namespace.
bool WriteXliff12(const Catalog& catalog, std::string& out, std::string& error);
void ReadXliff12(const pugi::xml_node& root, const xliff::Places& places, Catalog& catalog,
                 std::vector<std::string>& errors);

namespace {

using scan::Wide;

constexpr char kTranslated[] = "translated";
constexpr char kFuzzy[] = "needs-review-translation";
constexpr char kPluralGroup[] = "x-gettext-plurals";
constexpr char kHeader[] = "x-gettext-domain-header";

// A reference "FILE:LINE" as a location context group; one without a line number names the
// file only.
// Named as translate-toolkit names the places of a PO file's entry, so that its xliff2po writes
// them as `#:`.
std::string Location(const std::string& reference) {
  const std::size_t colon = reference.rfind(':');
  const bool numbered = colon != std::string::npos && colon + 1 < reference.size() &&
                        reference.find_first_not_of("0123456789", colon + 1) == std::string::npos;
  std::string out =
      "        <context-group name=\"po-reference\" purpose=\"location\"><context "
      "context-type=\"sourcefile\">" +
      xliff::NoteContent(numbered ? reference.substr(0, colon) : reference) + "</context>";
  if (numbered) {
    out += "<context context-type=\"linenumber\">" + reference.substr(colon + 1) + "</context>";
  }
  return out + "</context-group>\n";
}

void WriteNotes(const Entry& entry, std::string& out) {
  const auto note = [&out](const char* from, const std::string& text) {
    out += "        <note from=\"" + std::string(from) + "\">" + xliff::NoteContent(text) +
           "</note>\n";
  };
  xliff::ForEachNote(entry, note);
  for (const std::string& reference : entry.references) out += Location(reference);
}

// The references of a unit's location context groups, but the one that names its string id
// `id` (IdLocation).
void ReadLocations(const pugi::xml_node& unit, const std::string& id, Entry& entry) {
  for (pugi::xml_node group : unit.children("context-group")) {
    if (std::strcmp(group.attribute("purpose").value(), "location") != 0) continue;
    std::optional<std::string> file;
    std::string line;
    for (pugi::xml_node context : group.children("context")) {
      const std::string type = context.attribute("context-type").value();
      if (type == "sourcefile") file = context.child_value();
      if (type == "linenumber") line = context.child_value();
    }
    if (file && line.empty() && *file == id) continue;
    if (file) entry.references.push_back(line.empty() ? *file : *file + ":" + line);
  }
}

// In a file translate-toolkit takes for a PO one (a plural group makes it so), the string id
// as a place of its own: xliff2po keeps the places of an entry as `#:`, and nothing else that
// names it, and the PO reader takes a place that is no file's as the id (po.h).
std::string IdLocation(const WString& id) {
  return "        <context-group name=\"po-reference\" purpose=\"location\"><context "
         "context-type=\"sourcefile\">" +
         XmlEscape(id, false) + "</context></context-group>\n";
}

// The gettext header as translate-toolkit keeps it in such a file, so that the PO file xliff2po
// writes names the module, the language and its plural forms.
std::string HeaderUnit(const Catalog& catalog) {
  std::vector<localemgr::PluralCategory> categories;
  const std::string header =
      "Language: " + LanguageTag(catalog.code, '_') + "\nPlural-Forms: " +
      PluralFormsFor(localemgr::PluralRules::ForLocale(catalog.code), categories) +
      "\nX-Module: " + catalog.module + "\nX-Language-Code: " + catalog.code + "\n";
  const std::string text = XmlEscape(Wide(header), false);
  return std::string("      <trans-unit id=\"gettext-header\" restype=\"") + kHeader +
         "\" approved=\"no\" xml:space=\"preserve\">\n        <source>" + text +
         "</source>\n        <target>" + text + "</target>\n      </trans-unit>\n";
}

// `fromPo`: the file is one translate-toolkit's po2xliff made of a PO file (its original).
void Unit(const pugi::xml_node& node, Catalog& catalog, std::vector<std::string>& errors,
          std::set<WString>& ids, const xliff::Places& places, bool fromPo) {
  Entry entry;
  const pugi::xml_attribute name = node.attribute("resname");
  std::string id = name ? name.value() : node.attribute("id").value();
  ReadLocations(node, id, entry);
  // A file translate-toolkit's po2xliff made of a PO file numbers its units: the string id is
  // the place the PO entry gave it (po_parts.h).
  if (!name && fromPo) {
    if (const auto place = po_parts::TakeIdPlace(entry.references)) id = *place;
  }
  entry.id = Wide(id);
  entry.line = places.Line(node);
  const std::string where = std::to_string(entry.line) + ": unit " + PoQuoted(id);
  for (pugi::xml_node note : node.children("note")) {
    xliff::ReadNote(note.attribute("from").value(), note.child_value(), entry);
  }
  const auto children = [&node](const char* child) {
    const auto all = node.children(child);
    return std::distance(all.begin(), all.end());
  };
  if (children("source") != 1 || children("target") > 1) {
    errors.push_back(where + ": a <trans-unit> needs one <source> and at most one <target>");
  }
  xliff::InlineReader texts(XliffVersion::k12, places, id, errors);
  texts.Source(node.child("source"), entry.source);
  const pugi::xml_node target = node.child("target");
  texts.Target(target, entry.target);
  const std::string state = target.attribute("state").value();
  entry.translated = target && !entry.target.empty();
  entry.fuzzy = entry.translated && state.starts_with("needs-");
  if (!entry.translated) entry.target.clear();
  if (!ids.insert(entry.id).second) {
    errors.push_back(where + ": the string id is given twice");
    return;
  }
  catalog.entries.push_back(std::move(entry));
}

// A plural group as translate-toolkit's po2xliff makes it of a PO plural entry: its units,
// without a resname, are msgstr[0], msgstr[1], ... (the header's Plural-Forms says which
// categories they serve: ResolvePlurals), its string id the group's place (po_parts.h).
bool GettextGroup(const pugi::xml_node& group, Catalog& catalog, std::vector<std::string>& errors,
                  std::set<WString>& ids, const xliff::Places& places) {
  if (std::strcmp(group.attribute("restype").value(), kPluralGroup) != 0) return false;
  std::vector<pugi::xml_node> units;
  for (pugi::xml_node unit : group.children("trans-unit")) {
    if (unit.attribute("resname")) return false;  // langconv's own: a unit per category
    units.push_back(unit);
  }
  if (units.empty()) return false;
  Entry entry;
  entry.line = places.Line(group);
  ReadLocations(group, "", entry);
  for (const pugi::xml_node& unit : units) ReadLocations(unit, "", entry);
  const auto id = po_parts::TakeIdPlace(entry.references);
  if (!id) {
    errors.push_back(std::to_string(entry.line) +
                     ": a plural group that names no string id (as a po-reference place)");
    return true;
  }
  entry.id = Wide(*id);
  entry.plural.emplace();
  const std::string name = "unit " + PoQuoted(*id);
  xliff::InlineReader texts(XliffVersion::k12, places, *id, errors);
  for (std::size_t k = 0; k < units.size(); ++k) {
    WString source;
    WString target;
    texts.Source(units[k].child("source"), source);
    texts.Target(units[k].child("target"), target);
    if (k == 0) entry.source = source;
    if (k == 1) entry.plural->sourcePlural = source;
    const std::string state = units[k].child("target").attribute("state").value();
    entry.fuzzy = entry.fuzzy || (!target.empty() && state.starts_with("needs-"));
    entry.plural->indexed.push_back(target.empty() ? std::nullopt : std::optional<WString>(target));
  }
  for (pugi::xml_node note : group.children("note")) {
    xliff::ReadNote(note.attribute("from").value(), note.child_value(), entry);
  }
  if (!ids.insert(entry.id + WString(1, static_cast<LMChar>(':'))).second) {
    errors.push_back(std::to_string(entry.line) + ": " + name + ": the string id is given twice");
    return true;
  }
  catalog.entries.push_back(std::move(entry));
  return true;
}

// The gettext header a file translate-toolkit made of a PO file carries: the module, the
// language and the plural forms, when the file's attributes do not name them.
void ReadHeaderUnit(const pugi::xml_node& unit, Catalog& catalog) {
  const pugi::xml_node target = unit.child("target");
  std::string text = (target ? target : unit.child("source")).child_value();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    const std::string value = line.substr(colon + 2);
    if (key == "X-Module" && catalog.module.empty()) catalog.module = value;
    if (key == "X-Language-Code" && catalog.code.empty()) catalog.code = value;
    if (key == "Plural-Forms") catalog.pluralForms = value;
  }
}

// The units of a <file>'s body, in groups at any depth.
void Units(const pugi::xml_node& body, Catalog& catalog, std::vector<std::string>& errors,
           std::set<WString>& ids, const xliff::Places& places, bool fromPo) {
  for (pugi::xml_node node = body.first_child(); node;) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "group") == 0 &&
        GettextGroup(node, catalog, errors, ids, places)) {
      node = xliff::Next(node, body, false);
      continue;
    }
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "trans-unit") == 0 &&
        std::strcmp(node.attribute("restype").value(), kHeader) == 0) {
      ReadHeaderUnit(node, catalog);
    }
    const bool group = node.type() == pugi::node_element && std::strcmp(node.name(), "group") == 0;
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "trans-unit") == 0 &&
        std::strcmp(node.attribute("restype").value(), kHeader) != 0) {
      Unit(node, catalog, errors, ids, places, fromPo);
    }
    node = xliff::Next(node, body, group);
  }
}

}  // namespace

bool WriteXliff12(const Catalog& catalog, std::string& out, std::string& error) {
  xliff::UnitIds ids(catalog);
  // gettext's converters look for plural groups in the files they take for PO ones.
  // A group is approved, as gettext's converters read it, when every form of it is.
  std::map<WString, bool> approvedGroup;
  for (const Entry& entry : catalog.entries) {
    if (!entry.formOf) continue;
    const auto [at, added] = approvedGroup.emplace(entry.formOf->first, true);
    at->second = at->second && entry.translated && !entry.fuzzy;
  }
  const bool plural = !approvedGroup.empty();
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">\n";
  out += "  <file original=\"Plugins/" +
         XmlEscape(Wide(catalog.module + "/" + catalog.module + catalog.code), true) +
         ".lang\" source-language=\"" + LanguageTag(kEnglish, '-') + "\" target-language=\"" +
         LanguageTag(catalog.code, '-') + "\" datatype=\"" + (plural ? "po" : "plaintext") +
         "\" product-name=\"" + XmlEscape(Wide(catalog.module), true) + "\">\n    <body>\n";
  if (plural) out += HeaderUnit(catalog);
  // The forms of a plural family make the group gettext's converters make of a plural entry,
  // one unit per msgstr[n].
  // Its units are named "<group id>[n]" as there, their string ids are the resname.
  const WString* group = nullptr;
  std::size_t groups = 0;
  std::size_t form = 0;
  for (const Entry& entry : catalog.entries) {
    const WString* family = entry.formOf ? &entry.formOf->first : nullptr;
    if (group != nullptr && (family == nullptr || *family != *group)) {
      out += "      </group>\n";
    }
    if (family != nullptr && (group == nullptr || *family != *group)) {
      out += "      <group id=\"plural-" + std::to_string(++groups) + "\" resname=\"" +
             XmlEscape(*family, true) + "\" restype=\"" + kPluralGroup + "\"" +
             (approvedGroup[*family] ? " approved=\"yes\"" : "") + ">\n";
      out += IdLocation(*family);
      form = 0;
    }
    group = family;
    std::string attributes;
    if (!ids.Attributes(entry, "resname", attributes, error)) return false;
    if (family != nullptr) {
      attributes = "id=\"plural-" + std::to_string(groups) + "[" + std::to_string(form++) +
                   "]\" resname=\"" + XmlEscape(entry.id, true) + "\"";
    }
    const bool approved = entry.translated && !entry.fuzzy;
    out += "      <trans-unit " + attributes + (approved ? " approved=\"yes\"" : "") +
           " xml:space=\"preserve\">\n";
    xliff::InlineWriter texts(XliffVersion::k12, entry.source);
    out += "        <source>" + texts.Source() + "</source>\n";
    const bool own = plural && family == nullptr;  // a unit xliff2po makes an entry of
    if (entry.translated) {
      out += std::string("        <target state=\"") + (entry.fuzzy ? kFuzzy : kTranslated) +
             "\">" + texts.Target(entry.target) + "</target>\n";
    } else if (family != nullptr) {
      // An empty target: translate-toolkit reads a form without one as the text "None", fuzzy.
      out += "        <target state=\"new\"></target>\n";
    }
    WriteNotes(entry, out);
    if (own) out += IdLocation(entry.id);
    out += "      </trans-unit>\n";
  }
  if (group != nullptr) out += "      </group>\n";
  out += "    </body>\n  </file>\n</xliff>\n";
  return true;
}

void ReadXliff12(const pugi::xml_node& root, const xliff::Places& places, Catalog& catalog,
                 std::vector<std::string>& errors) {
  std::size_t files = 0;
  std::set<WString> ids;
  for (pugi::xml_node file : root.children("file")) {
    if (++files > 1) {
      errors.push_back("more than one <file>: one module per XLIFF file");
      break;
    }
    // The module is the product-name, else the folder of original
    // ("Plugins/<module>/<module><code>.lang"); the code is from original, else target-language.
    const std::string original = file.attribute("original").value();
    if (file.attribute("product-name")) {
      catalog.module = file.attribute("product-name").value();
    } else if (original.starts_with("Plugins/")) {
      const std::size_t slash = original.find('/', 8);
      catalog.module = original.substr(8, slash == std::string::npos ? 0 : slash - 8);
    }
    const std::string prefix = "Plugins/" + catalog.module + "/" + catalog.module;
    if (original.starts_with(prefix) && original.ends_with(".lang")) {
      catalog.code = original.substr(prefix.size(), original.size() - prefix.size() - 5);
    }
    if (catalog.code.empty() && *file.attribute("target-language").value() != '\0') {
      std::string tag = file.attribute("target-language").value();
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      catalog.code = "_" + tag;
    }
    const bool fromPo = original.ends_with(".po") || original.ends_with(".pot");
    Units(file.child("body"), catalog, errors, ids, places, fromPo);
  }
  if (files == 0) errors.push_back("no <file>");
}

}  // namespace langconv
