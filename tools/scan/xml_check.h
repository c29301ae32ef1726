// xml_check.h: whether bytes are a well-formed XML 1.0 document, decided as a conforming parser
// decides it, for XML that comes from outside (a translator's XLIFF file, a language file).
//
// pugixml, which builds the tree the readers walk, is lenient on purpose: it keeps an undeclared
// entity (&nbsp;) or a lone & as text, decodes character references to characters XML does not
// allow (&#0;, &#xD800;), drops text after the root element and takes duplicate attributes. Run
// over the same bytes first, this check refuses all of that, so that a document the tree is
// built from means exactly what any XML tool reads in it. Beyond XML 1.0 it asks for UTF-8 (no
// other encoding declared) and refuses a document type declaration, whose entities a reader
// without one would not expand. The scan is linear and iterative: deep nesting costs memory for
// the open elements' names, never stack.
#ifndef LOCALEMGR_TOOLS_SCAN_XML_CHECK_H
#define LOCALEMGR_TOOLS_SCAN_XML_CHECK_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scan {

// True when XML 1.0 can hold the character.
constexpr bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

struct XmlProblem {
  int line = 0;            // from 1
  std::size_t offset = 0;  // the byte where the fault was found
  std::string reason;      // UTF-8
  // The innermost open element named as the check was asked: its "name" (or "resname")
  // attribute, or else its "id" (decoded), so that a message can say which record the fault is
  // in; empty when none.
  std::string record;
};

// What a document must be beyond XML 1.0: an XLIFF file also declares no other encoding than
// UTF-8 (kXliff); a language file may declare any, since the service reads every one as UTF-8
// and langcheck says so of its own (kLanguageFile). Neither may have a document type
// declaration.
enum class XmlRules { kXliff, kLanguageFile };

// Nothing when `bytes` are a well-formed document; else the first fault. `recordElement` names
// the elements whose name or id a problem reports, separated by '|' (XLIFF: "unit|trans-unit").
std::optional<XmlProblem> CheckWellFormed(std::string_view bytes,
                                          std::string_view recordElement = {},
                                          XmlRules rules = XmlRules::kXliff);

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_XML_CHECK_H
