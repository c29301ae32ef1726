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

bool NameIs(const pugi::xml_node& node, std::string_view name) {
  const char* own = node.name();
  return std::strlen(own) == name.size() && std::memcmp(own, name.data(), name.size()) == 0;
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
  document_.reset();
  parent_ = document_;
  current_ = pugi::xml_node();
  buffer_ = std::move(bytes);
  error_ = XmlLoadError{};
  const auto start = buffer_.find('<');
  if (start == std::string::npos) {
    error_.kind = XmlLoadError::Kind::kNoMarkup;
    return false;
  }
  start_ = start;
  // Parsed in place: the texts point into buffer_, no copy of the document is made.
  const auto result = document_.load_buffer_inplace(buffer_.data() + start, buffer_.size() - start,
                                                    kParseOptions, pugi::encoding_utf8);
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
    if (current_ || !root || !NameIs(root, name)) return false;
    current_ = root;
    return true;
  }
  for (pugi::xml_node node = current_ ? current_.next_sibling() : parent_.first_child(); node;
       node = node.next_sibling()) {
    if (node.type() == pugi::node_element && NameIs(node, name)) {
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

std::string_view XmlReader::AttribView(std::string_view name) const {
  if (!current_) return std::string_view();
  for (pugi::xml_attribute attribute : current_.attributes()) {
    const char* own = attribute.name();
    if (std::strlen(own) == name.size() && std::memcmp(own, name.data(), name.size()) == 0) {
      return attribute.value();
    }
  }
  return std::string_view();
}

std::string_view XmlReader::DataView(std::string& scratch) const {
  if (!current_) return std::string_view();
  const char* single = nullptr;  // the first text node, while it is the only one
  bool joined = false;
  for (pugi::xml_node node : current_.children()) {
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
