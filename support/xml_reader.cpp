#include "support/xml_reader.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/platform.h"

namespace lm {

namespace {

// Parse options, each chosen for what the files' readers rely on:
//  - parse_escapes: the five predefined entities and numeric character references are
//    decoded (numeric ones to UTF-8). pugixml knows no other entities and never reads a DTD,
//    so a declared entity stays as written and nothing outside the file is fetched.
//  - parse_cdata: a CDATA section is kept as a node of its own, its content literal.
//  - parse_ws_pcdata: content made only of blanks is kept, not dropped.
// Left out on purpose:
//  - parse_eol: a CR LF pair in a text must stay two characters.
//  - parse_wconv_attribute / parse_wnorm_attribute: attribute values keep their tabs and line
//    breaks as written.
//  - parse_trim_pcdata: nothing is trimmed.
//  - parse_comments, parse_pi, parse_declaration, parse_doctype: ignored, so not kept.
constexpr unsigned kParseOptions = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_ws_pcdata;

// `own` (a C string) is `name` exactly, compared as far as they go: no strlen of `own`, and
// nothing past its NUL is read. A name holding a NUL matches nothing.
bool NameIs(const char* own, std::string_view name) {
  for (const char c : name) {
    if (c == '\0' || *own != c) return false;
    ++own;
  }
  return *own == '\0';
}

}  // namespace

bool XmlReader::Load(const WString& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path.c_str(), bytes)) {
    error_ = XmlLoadError{XmlLoadError::Kind::kUnreadable, "", 0};
    return false;
  }
  return LoadBytes(std::move(bytes));
}

bool XmlReader::LoadBytes(std::string bytes) {
  document_.reset();  // before the bytes it was read from go
  buffer_ = std::move(bytes);
  return Parse(buffer_.data(), buffer_.size());
}

bool XmlReader::LoadInPlace(char* bytes, std::size_t size) {
  document_.reset();
  buffer_ = std::string();
  return Parse(bytes, size);
}

bool XmlReader::Parse(char* bytes, std::size_t size) {
  document_.reset();
  parent_ = document_;
  current_ = pugi::xml_node();
  size_ = size;
  error_ = XmlLoadError{};
  const void* first = size == 0 ? nullptr : std::memchr(bytes, '<', size);
  if (first == nullptr) {
    error_.kind = XmlLoadError::Kind::kNoMarkup;
    return false;
  }
  const auto start = static_cast<std::size_t>(static_cast<const char*>(first) - bytes);
  start_ = start;
  // Parsed in place: the texts point into the bytes, no copy of the document is made.
  const auto result = document_.load_buffer_inplace(bytes + start, size - start, kParseOptions,
                                                    pugi::encoding_utf8);
  if (!result) {
    error_ = XmlLoadError{XmlLoadError::Kind::kMalformed, result.description(),
                          start + static_cast<std::size_t>(result.offset)};
    document_.reset();
    // Exhausted memory is not a broken file: it must not be answered as one.
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    return false;
  }
  return true;
}

std::ptrdiff_t XmlReader::OffsetOf(const pugi::xml_node& node) const {
  if (!node) return -1;
  const std::ptrdiff_t offset = node.offset_debug();
  return offset < 0 ? -1 : offset + static_cast<std::ptrdiff_t>(start_);
}

bool XmlReader::HasRoot() const { return document_.document_element(); }

bool XmlReader::FindElem(std::string_view name) {
  if (parent_ == document_) {
    // Only the root element is ever seen at the top level.
    const pugi::xml_node root = document_.document_element();
    if (current_ || !root || !NameIs(root.name(), name)) return false;
    current_ = root;
    return true;
  }
  for (pugi::xml_node node = current_ ? current_.next_sibling() : parent_.first_child(); node;
       node = node.next_sibling()) {
    if (node.type() == pugi::node_element && NameIs(node.name(), name)) {
      current_ = node;
      return true;
    }
  }
  return false;
}

bool XmlReader::IntoElem() {
  if (!current_) return false;
  parent_ = current_;
  current_ = pugi::xml_node();
  return true;
}

bool XmlReader::OutOfElem() {
  if (parent_ == document_) return false;
  current_ = parent_;
  parent_ = parent_.parent();
  return true;
}

std::string XmlReader::GetAttrib(std::string_view name) const {
  return std::string(AttribView(name));
}

std::string XmlReader::GetData() const {
  std::string scratch;
  return std::string(DataView(scratch));
}

// The walks below step from node to node (first_attribute, first_child, next_...) rather than
// through pugixml's ranges: a language file's items are read by the tens of thousands, and each
// range costs calls into pugixml for its iterators.
std::string_view XmlReader::AttribView(std::string_view name) const {
  for (pugi::xml_attribute attribute = current_.first_attribute(); attribute;
       attribute = attribute.next_attribute()) {
    if (NameIs(attribute.name(), name)) return attribute.value();
  }
  return std::string_view();  // also when no element is current: it has no attribute
}

std::string_view XmlReader::DataView(std::string& scratch) const {
  const char* single = nullptr;  // the first text node, while it is the only one
  bool joined = false;
  for (pugi::xml_node node = current_.first_child(); node; node = node.next_sibling()) {
    switch (node.type()) {
      case pugi::node_element:
        return std::string_view();
      case pugi::node_pcdata:
      case pugi::node_cdata:
        if (single == nullptr && !joined) {
          single = node.value();
        } else {
          if (!joined) scratch.assign(single);
          joined = true;
          scratch += node.value();
        }
        break;
      default:
        break;
    }
  }
  if (joined) return scratch;
  return single != nullptr ? std::string_view(single) : std::string_view();
}

}  // namespace lm
