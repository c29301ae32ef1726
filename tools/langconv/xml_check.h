// xml_check.h: whether bytes are a well-formed XML 1.0 document, decided as a conforming parser
// decides it, for XML that comes from outside (a translator's XLIFF file).
//
// pugixml, which builds the tree the readers walk, is lenient on purpose: it keeps an undeclared
// entity (&nbsp;) or a lone & as text, decodes character references to characters XML does not
// allow (&#0;, &#xD800;), drops text after the root element and takes duplicate attributes. Run
// over the same bytes first, this check refuses all of that, so that a document the tree is
// built from means exactly what any XML tool reads in it. Beyond XML 1.0 it asks for UTF-8 (no
// other encoding declared) and refuses a document type declaration, whose entities a reader
// without one would not expand. The scan is linear and iterative: deep nesting costs memory for
// the open elements' names, never stack.
#ifndef LOCALEMGR_TOOLS_LANGCONV_XML_CHECK_H
#define LOCALEMGR_TOOLS_LANGCONV_XML_CHECK_H

#include <optional>
#include <string>
#include <string_view>

namespace langconv {

struct XmlProblem {
  int line = 0;        // from 1
  std::string reason;  // UTF-8
  // The innermost open element named as the check was asked: its "name" (or "resname")
  // attribute, or else its "id" (decoded), so that a message can say which record the fault is
  // in; empty when none.
  std::string record;
};

// Nothing when `bytes` are a well-formed document; else the first fault. `recordElement` names
// the elements whose name or id a problem reports, separated by '|' (XLIFF: "unit|trans-unit").
std::optional<XmlProblem> CheckWellFormed(std::string_view bytes,
                                          std::string_view recordElement = {});

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_XML_CHECK_H
