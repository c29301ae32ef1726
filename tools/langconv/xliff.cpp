/*
 * Converts a catalogue to and from XLIFF, with the 2.0 form handled here and 1.x passed on to its
 * own functions. Writing builds the text by hand, one unit per entry. Reading first checks that
 * the bytes are well-formed, then parses them with pugixml and picks the reader by the root's
 * version. The 2.0 reader goes from file to units to segments and joins the parts of a unit into
 * one entry. Faults in the content are added to a shared error list and reading continues, so one
 * pass can report many of them.
 */
#include "xliff.h"

#include <cstring>
#include <iterator>
#include <set>

#include <pugixml.hpp>

#include "escapes.h"
#include "po.h"
#include "tools/scan/text_util.h"
#include "tools/scan/xml_check.h"
#include "xliff_parts.h"

namespace langconv {

// The version's writer and reader of one file (xliff12.cpp, below for 2.0).
bool WriteXliff12(const Catalog& catalog, std::string& out, std::string& error);
void ReadXliff12(const pugi::xml_node& root, const xliff::Places& places, Catalog& catalog,
                 std::vector<std::string>& errors);

namespace {

using scan::Utf8;
using scan::Wide;
using xliff::InlineReader;
using xliff::Places;

// Notes are collected first, so that an entry without any gets no empty <notes> element.
void WriteNotes(const Entry& entry, std::string& out) {
  std::string notes;
  const auto note = [&notes](const char* category, const std::string& text) {
    notes += "        <note category=\"" + std::string(category) + "\">" +
             xliff::NoteContent(text) + "</note>\n";
  };
  xliff::ForEachNote(entry, note);
  for (const std::string& text : entry.references) note(xliff::kLocationNote, text);
  if (!notes.empty()) out += "      <notes>\n" + notes + "      </notes>\n";
}

bool WriteXliff20(const Catalog& catalog, std::string& out, std::string& error) {
  xliff::UnitIds ids(catalog);
  out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\" srcLang=\"" +
         LanguageTag(kEnglish, '-') + "\" trgLang=\"" + LanguageTag(catalog.code, '-') + "\">\n";
  // The reader takes the language code back out of `original`, so its form,
  // Plugins/module/module_code.lang, must match the prefix built in ReadXliff20.
  out += "  <file id=\"" + XmlEscape(Wide(catalog.module), true) + "\" original=\"Plugins/" +
         XmlEscape(Wide(catalog.module + "/" + catalog.module + catalog.code), true) + ".lang\">\n";
  for (const Entry& entry : catalog.entries) {
    std::string attributes;
    // On failure `out` already holds the units before this one and must not be used.
    if (!ids.Attributes(entry, "name", attributes, error)) return false;
    out += "    <unit " + attributes + ">\n";
    WriteNotes(entry, out);
    xliff::InlineWriter texts(XliffVersion::k20, entry.source);
    // The target is built ahead of OriginalData although it is written last. All these calls work
    // on the one writer object, so keep their order.
    const std::string target = entry.translated ? texts.Target(entry.target) : std::string();
    out += texts.OriginalData("      ");
    out += std::string("      <segment state=\"") + (entry.translated ? "translated" : "initial") +
           "\">\n";
    out += "        <source xml:space=\"preserve\">" + texts.Source() + "</source>\n";
    // An untranslated entry gets no <target> at all; the reader takes a segment without one as
    // untranslated.
    if (entry.translated) out += "        <target xml:space=\"preserve\">" + target + "</target>\n";
    out += "      </segment>\n    </unit>\n";
  }
  out += "  </file>\n</xliff>\n";
  return true;
}

std::size_t Count(const pugi::xml_node& node, const char* child) {
  const auto children = node.children(child);
  return static_cast<std::size_t>(std::distance(children.begin(), children.end()));
}

// Reads one unit into an entry. Errors do not stop it, except that an entry whose id is already
// known is not added.
void Unit20(const pugi::xml_node& node, Catalog& catalog, std::vector<std::string>& errors,
            std::set<WString>& ids, const Places& places) {
  Entry entry;
  const pugi::xml_attribute name = node.attribute("name");
  // The name carries the string id when present; a unit without one is known by its id attribute.
  const std::string id = name ? name.value() : node.attribute("id").value();
  entry.id = Wide(id);
  entry.line = places.Line(node);
  const std::string where = std::to_string(entry.line) + ": unit " + PoQuoted(id);
  for (pugi::xml_node note : node.child("notes").children("note")) {
    xliff::ReadNote(note.attribute("category").value(), note.child_value(), entry);
  }
  InlineReader texts(XliffVersion::k20, places, id, errors);
  texts.OriginalData(node.child("originalData"));
  bool allTargets = true;
  bool anySegment = false;
  // Parts are joined in document order: the segments "Open." and "Close." with an ignorable " "
  // between them become "Open. Close.". Other children, such as the notes read above, are passed
  // over.
  for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling()) {
    const bool segment = std::strcmp(part.name(), "segment") == 0;
    if (!segment && std::strcmp(part.name(), "ignorable") != 0) continue;
    anySegment = anySegment || segment;
    if (Count(part, "source") != 1 || Count(part, "target") > 1) {
      errors.push_back(places.At(part, id) + ": a <" + part.name() +
                       "> needs one <source> and at most one <target>");
    }
    // Marks where this part's source begins. After "Open." it is 5, so substr(5) yields just the
    // ignorable blank, which is copied into the target.
    const std::size_t sourceStart = entry.source.size();
    texts.Source(part.child("source"), entry.source);
    if (const pugi::xml_node target = part.child("target")) {
      texts.Target(target, entry.target);
    } else if (segment) {
      allTargets = false;
    } else {
      entry.target += entry.source.substr(sourceStart);  // an ignorable part stays as it is
    }
  }
  if (!anySegment) errors.push_back(where + ": no segment");
  // One segment without a target makes the whole entry untranslated, and the text gathered from
  // the others is dropped, so no half translation gets into the catalogue.
  entry.translated = allTargets && !entry.target.empty();
  if (!entry.translated) entry.target.clear();
  if (!ids.insert(entry.id).second) {
    errors.push_back(where + ": the string id is given twice");
    return;
  }
  catalog.entries.push_back(std::move(entry));
}

// The units of a <file>, in groups at any depth.
void Units20(const pugi::xml_node& file, Catalog& catalog, std::vector<std::string>& errors,
             std::set<WString>& ids, const Places& places) {
  // Walks the tree in a loop instead of recursing. The flag tells Next that the node is a group,
  // whose children are to be visited; `file` bounds the walk.
  for (pugi::xml_node node = file.first_child(); node;) {
    const bool group = node.type() == pugi::node_element && std::strcmp(node.name(), "group") == 0;
    if (node.type() == pugi::node_element && std::strcmp(node.name(), "unit") == 0) {
      Unit20(node, catalog, errors, ids, places);
    }
    node = xliff::Next(node, file, group);
  }
}

void ReadXliff20(const pugi::xml_node& root, const Places& places, Catalog& catalog,
                 std::vector<std::string>& errors) {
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
      // The 5 is the length of ".lang". For "Plugins/Foo/Foo_de-de.lang" the prefix has 15
      // characters of 26, which leaves 26 - 15 - 5 = 6: "_de-de".
      catalog.code = original.substr(prefix.size(), original.size() - prefix.size() - 5);
    } else {
      std::string tag = root.attribute("trgLang").value();
      // Used when `original` has another form: trgLang "de-DE" becomes "_de-de". The cast is
      // needed because tolower is undefined for negative char values.
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      catalog.code = "_" + tag;
    }
    Units20(file, catalog, errors, ids, places);
  }
  if (files == 0) errors.push_back("no <file>");
}

}  // namespace

bool WriteXliff(const Catalog& catalog, std::string& out, std::string& error,
                XliffVersion version) {
  return version == XliffVersion::k12 ? WriteXliff12(catalog, out, error)
                                      : WriteXliff20(catalog, out, error);
}

// Returns true only if `errors` is empty at the end, so the caller has to pass an empty list.
// After false the catalogue may be partly filled.
bool ReadXliff(std::string bytes, Catalog& catalog, std::vector<std::string>& errors) {
  // pugixml takes much that is not XML; what it is given here is.
  if (const auto problem = scan::CheckWellFormed(bytes, "unit|trans-unit")) {
    errors.push_back(std::to_string(problem->line) + ": " +
                     (problem->record.empty() ? "" : "unit " + PoQuoted(problem->record) + ": ") +
                     "not well-formed XML: " + problem->reason);
    return false;
  }
  // Made from the same bytes that are parsed below, so that nodes can be traced to lines.
  // load_buffer works on its own copy and leaves `bytes` as they are.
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
  // A null node is harmless here: pugixml gives it an empty name and version, which the test below
  // refuses.
  const pugi::xml_node root = document.document_element();
  const std::string version = root.attribute("version").value();
  // 1.1, as translate-toolkit's po2xliff writes it, is read as 1.2: what langconv reads of a
  // file is alike in both.
  if (std::strcmp(root.name(), "xliff") != 0 ||
      (version != "1.1" && version != "1.2" && version != "2.0")) {
    errors.push_back(
        "the root element is not <xliff version=\"1.2\"> (or 1.1) or <xliff version=\"2.0\">");
    return false;
  }
  if (version == "1.1" || version == "1.2") {
    ReadXliff12(root, places, catalog, errors);
  } else {
    ReadXliff20(root, places, catalog, errors);
  }
  return errors.empty();
}

}  // namespace langconv
