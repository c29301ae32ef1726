#include "config_edit.h"

#include <cstring>
#include <functional>
#include <pugixml.hpp>

#include "support/xml_reader.h"

namespace langconv {

namespace {

// Parse options for the document that is written back: every node kept (comments, the
// declaration, the document type, processing instructions, blanks between elements and around
// the root, as a fragment keeps them), and no text converted (references, line ends and
// attribute blanks stay as written), so that saving without escapes gives the bytes again.
constexpr unsigned kKeepAll = pugi::parse_cdata | pugi::parse_comments | pugi::parse_declaration |
                              pugi::parse_doctype | pugi::parse_pi | pugi::parse_ws_pcdata |
                              pugi::parse_fragment;
// The same document as its readers understand it: references decoded.
constexpr unsigned kMeaning = kKeepAll | pugi::parse_escapes;
constexpr unsigned kWriteBack =
    pugi::format_raw | pugi::format_no_declaration | pugi::format_no_escapes;

struct StringWriter final : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

std::string Saved(const pugi::xml_document& document, unsigned flags) {
  StringWriter writer;
  document.save(writer, "", flags, pugi::encoding_utf8);
  return std::move(writer.out);
}

bool IsBlank(const char* text) {
  for (; *text != '\0'; ++text) {
    if (std::strchr(" \t\r\n", *text) == nullptr) return false;
  }
  return true;
}

bool IsBlankText(const pugi::xml_node& node) {
  return node.type() == pugi::node_pcdata && IsBlank(node.value());
}

// The line break and indentation that a blank text ends with: what stands before an element
// on its own line.
std::string LastLineOf(const char* blank) {
  const std::string text = blank;
  std::size_t at = text.rfind('\n');
  if (at == std::string::npos) return text;
  if (at > 0 && text[at - 1] == '\r') --at;
  return text.substr(at);
}

// A new element `name` at the end of `parent`'s elements, on a line of its own indented like
// the last of them when they stand on lines of their own.
pugi::xml_node AppendLikeSiblings(pugi::xml_node parent, const char* name) {
  pugi::xml_node last;
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) last = child;
  }
  if (last) {
    const pugi::xml_node before = last.previous_sibling();
    if (IsBlankText(before) && std::strchr(before.value(), '\n') != nullptr) {
      pugi::xml_node indent = parent.insert_child_after(pugi::node_pcdata, last);
      indent.set_value(LastLineOf(before.value()).c_str());
      last = indent;
    }
    pugi::xml_node added = parent.insert_child_after(pugi::node_element, last);
    added.set_name(name);
    return added;
  }
  // No element yet: one level deeper than the end tag, when that stands on a line of its own.
  const pugi::xml_node closing = parent.last_child();
  if (IsBlankText(closing) && std::strchr(closing.value(), '\n') != nullptr) {
    parent.insert_child_before(pugi::node_pcdata, closing)
        .set_value((LastLineOf(closing.value()) + "  ").c_str());
    pugi::xml_node added = parent.insert_child_before(pugi::node_element, closing);
    added.set_name(name);
    return added;
  }
  pugi::xml_node added = parent.append_child(pugi::node_element);
  added.set_name(name);
  return added;
}

// One change to a `zeltdoc` document, applied alike to the document as written and as read.
using Change = std::function<XmlEdit(pugi::xml_node root)>;

XmlEdit Refused(std::string message) {
  return {XmlEdit::Outcome::kRefused, std::string(), std::move(message)};
}

XmlEdit Edit(std::string_view file, const Change& change) {
  // The service's own reading first: a file it does not take is not edited.
  lm::XmlReader reader;
  if (!reader.LoadBytes(std::string(file)) || !reader.HasRoot()) {
    const lm::XmlLoadError& error = reader.LastLoadError();
    if (error.kind != lm::XmlLoadError::Kind::kMalformed) return Refused("holds no XML document");
    return Refused("is not well-formed (" + std::string(error.description) + " at byte " +
                   std::to_string(error.offset) + ")");
  }
  if (!reader.FindElem("zeltdoc")) return Refused("has another root element than <zeltdoc>");

  // Parsed as the service parses it: from the first `<`; what precedes is kept as it is.
  const std::size_t start = file.find('<');
  const std::string_view prefix = file.substr(0, start);
  const std::string_view body = file.substr(start);
  pugi::xml_document written;
  pugi::xml_document meant;
  if (!written.load_buffer(body.data(), body.size(), kKeepAll, pugi::encoding_utf8) ||
      !meant.load_buffer(body.data(), body.size(), kMeaning, pugi::encoding_utf8)) {
    return Refused("cannot be parsed for editing");
  }
  XmlEdit edit = change(written.document_element());
  if (edit.outcome != XmlEdit::Outcome::kChanged) return edit;
  if (change(meant.document_element()).outcome != XmlEdit::Outcome::kChanged) {
    return Refused("cannot be edited: its references make it read otherwise than it is written");
  }
  std::string bytes = Saved(written, kWriteBack);
  // What the written bytes mean must be the edited document, and nothing else changed: an
  // attribute in single quotes holding a double quote, say, would not survive.
  pugi::xml_document check;
  if (!check.load_buffer(bytes.data(), bytes.size(), kMeaning, pugi::encoding_utf8) ||
      Saved(check, pugi::format_raw) != Saved(meant, pugi::format_raw)) {
    return Refused("cannot be edited without changing other parts of it");
  }
  edit.bytes = std::string(prefix) + bytes;
  return edit;
}

}  // namespace

XmlEdit AddShortForm(std::string_view file, const std::string& name, const std::string& shortForm) {
  return Edit(file, [&](pugi::xml_node root) -> XmlEdit {
    pugi::xml_node module = root.child("module");
    if (!module) return Refused("has no <module> in <zeltdoc>");
    for (pugi::xml_node item : module.children("item")) {
      if (name != item.attribute("lang").value()) continue;
      if (shortForm == item.child_value()) return {XmlEdit::Outcome::kUnchanged, "", ""};
      return Refused("gives " + name + " the short form \"" + item.child_value() +
                     "\" already (the first item for a name counts)");
    }
    pugi::xml_node item = AppendLikeSiblings(module, "item");
    item.append_attribute("lang").set_value(name.c_str());
    item.append_child(pugi::node_pcdata).set_value(shortForm.c_str());
    return {XmlEdit::Outcome::kChanged, "", ""};
  });
}

XmlEdit AddToCommonList(std::string_view file, const std::string& name) {
  return Edit(file, [&](pugi::xml_node root) -> XmlEdit {
    pugi::xml_node list = root.child("common").child("LanguageList");
    if (!list.child("item")) {
      return {XmlEdit::Outcome::kNotEdited, "", "has no common language list naming a language"};
    }
    for (pugi::xml_node item : list.children("item")) {
      if (name == item.attribute("name").value()) return {XmlEdit::Outcome::kUnchanged, "", ""};
    }
    AppendLikeSiblings(list, "item").append_attribute("name").set_value(name.c_str());
    return {XmlEdit::Outcome::kChanged, "", ""};
  });
}

}  // namespace langconv
