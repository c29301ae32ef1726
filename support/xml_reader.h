// xml_reader.h: the XML reader the language and configuration files are read with.
//
// One reader reads one document whole into memory and is navigated element by element, with a
// current element inside a current parent:
//   FindElem(name)  the next element of that name among the parent's children, after the
//                   current one (or from the first child when none is current); it becomes
//                   current. False, position unchanged, when there is none.
//   IntoElem()      the current element becomes the parent; no child is current.
//   OutOfElem()     back to the parent's level; the element left becomes current.
// At the top level only the first element (the root) is ever found.
//
// The bytes are never transcoded: an encoding declaration is ignored, and everything before
// the first '<' (a UTF-8 byte-order mark, say) is skipped. Values come back as the file's own
// bytes with the five predefined entities and numeric character references decoded (a numeric
// reference becomes UTF-8). Names compare byte for byte. No DTD is processed: an entity a
// document declares is never expanded and nothing outside the file is read.
//
// Load and the navigation calls never throw except std::bad_alloc.
#ifndef LOCALEMGR_SUPPORT_XML_READER_H
#define LOCALEMGR_SUPPORT_XML_READER_H

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "support/wstring.h"

namespace lm {

class XmlReader {
 public:
  XmlReader() = default;
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Reads the file at `path` whole and parses it. False when the file cannot be read, is
  // empty or is not well-formed; exhausted memory is thrown (std::bad_alloc).
  bool Load(const WString& path);
  // Parses a document held in memory (taking the bytes over), with the same rules.
  bool LoadBytes(std::string bytes);

  // True when the document has a root element.
  bool HasRoot() const;

  bool FindElem(std::string_view name);
  bool IntoElem();
  bool OutOfElem();

  // The value of a named attribute of the current element; empty when absent or when no
  // element is current.
  std::string GetAttrib(std::string_view name) const;
  // The character content of the current element, nothing trimmed; empty for an element with
  // child elements. A CDATA section gives its content literally.
  std::string GetData() const;

 private:
  std::string buffer_;  // the document's bytes; parsed in place, so kept alive
  pugi::xml_document document_;
  pugi::xml_node parent_;
  pugi::xml_node current_;
};

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_XML_READER_H
