// escapes.h: writing a wanted text so that the service reads exactly that text back.
//
// The reader takes an item's XML value and expands \n, \r, \t and \v in four passes, in that
// order; in each pass a run of backslashes before the letter loses one backslash, and a lone
// backslash before it becomes the control character. EncodeEscapes undoes the passes in the
// opposite order: before each letter that follows a backslash it adds one backslash, and it
// writes the control character as its escape unless a backslash stands right before it (then
// the escape would stay literal, and the character is written as itself). Only two kinds of
// text have no file form: a vertical tab right after a backslash (its escape would stay literal,
// and XML 1.0 cannot hold the character itself) and characters XML 1.0 cannot hold at all
// (controls other than tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates).
#ifndef LOCALEMGR_TOOLS_LANGCONV_ESCAPES_H
#define LOCALEMGR_TOOLS_LANGCONV_ESCAPES_H

#include <cstddef>
#include <optional>
#include <string>

#include "platform/wstring.h"
#include "tools/scan/xml_check.h"

namespace langconv {

using lm::WString;
using lm::WStringView;

// Why a text cannot be written: the index of the character (UTF-16 units) and the reason.
struct EncodeProblem {
  std::size_t index = 0;
  std::string reason;
};

// The file text F (before XML escaping) with ExpandEscapes(F) == text, or why there is none.
std::optional<EncodeProblem> EncodeEscapes(WStringView text, WString& out);

// A file text as XML character data or as an attribute value (UTF-8): the markup characters as
// entities, tab, line feed and carriage return as character references so that no XML tool can
// normalise them. The text must hold only characters XML can hold (EncodeEscapes checks it).
std::string XmlEscape(WStringView fileText, bool attribute);

// True when XML 1.0 can hold the character (xml_check.h).
using scan::IsXmlChar;

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_ESCAPES_H
