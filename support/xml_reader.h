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
//
// For tools that report on files, a reader also tells why its last load failed
// (LastLoadError) and where an element starts in the file (OffsetOf, CurrentOffset). These
// only describe what Load and the navigation calls did; they change none of their results.
#ifndef LOCALEMGR_SUPPORT_XML_READER_H
#define LOCALEMGR_SUPPORT_XML_READER_H

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/wstring.h"

namespace lm {

// Why the last Load or LoadBytes of a reader failed.
struct XmlLoadError {
  enum class Kind {
    kNone,        // the last load succeeded, or nothing was loaded yet
    kUnreadable,  // the file could not be opened or read
    kNoMarkup,    // no '<' at all: an empty file, or one holding only text
    kMalformed,   // not well-formed: see description and offset
  };
  Kind kind = Kind::kNone;
  const char* description = "";  // the parser's words for a malformed document (static text)
  std::size_t offset = 0;        // byte offset in the file (or bytes) where parsing stopped
};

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
  // The same for bytes the caller keeps: they are parsed in place (changed), and must stay
  // where they are while the document or a value read from it is used. The values read stay
  // valid in them after the reader is gone.
  bool LoadInPlace(char* bytes, std::size_t size);

  // True when the document has a root element.
  bool HasRoot() const;
  // The size of the document in bytes; every value read from it is shorter.
  std::size_t ByteSize() const { return size_; }

  bool FindElem(std::string_view name);
  bool IntoElem();
  bool OutOfElem();

  // The value of a named attribute of the current element; empty when absent or when no
  // element is current.
  std::string GetAttrib(std::string_view name) const;
  // The character content of the current element, nothing trimmed; empty for an element with
  // child elements. A CDATA section gives its content literally.
  std::string GetData() const;

  // The same values without a copy, for readers of many items. AttribView views the document
  // itself; DataView too when the content is one text or CDATA node, and otherwise joins the
  // nodes in `scratch`. Both views end where a NUL follows (data() is a C string), and stay
  // valid until the document or `scratch` changes.
  std::string_view AttribView(std::string_view name) const;
  std::string_view DataView(std::string& scratch) const;

  // Why the last load failed; kind kNone after a successful one.
  const XmlLoadError& LastLoadError() const { return error_; }
  // The root element, for tools that look at what the navigation calls pass over.
  pugi::xml_node RootNode() const { return document_.document_element(); }
  // Byte offset in the file of the name of `node` (an element of this document), or -1.
  std::ptrdiff_t OffsetOf(const pugi::xml_node& node) const;
  // OffsetOf the current element; -1 when none is current.
  std::ptrdiff_t CurrentOffset() const { return OffsetOf(current_); }

 private:
  bool Parse(char* bytes, std::size_t size);

  std::string buffer_;     // the document's bytes when taken over; parsed in place, so kept
  std::size_t size_ = 0;   // of the document loaded last
  std::size_t start_ = 0;  // where parsing began: the first '<'
  XmlLoadError error_;
  pugi::xml_document document_;
  pugi::xml_node parent_;
  pugi::xml_node current_;
};

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_XML_READER_H
