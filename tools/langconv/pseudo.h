// pseudo.h: pseudo languages, for testing a layout before any translator has worked.
//
// The accented pseudo language writes every English text with accented letters, a third longer,
// between brackets: "Save &As…" becomes "[Šåvé &Åš… ŀőř]". Placeholders (%s, %1$d, {0}), the
// letter after a mnemonic '&', a backslash and the character after it, and control characters
// are kept as they are. The mirrored pseudo language writes that text backwards between
// right-to-left override marks, line by line, placeholders kept whole, and is laid out right to
// left.
#ifndef LOCALEMGR_TOOLS_LANGCONV_PSEUDO_H
#define LOCALEMGR_TOOLS_LANGCONV_PSEUDO_H

#include <string>

#include "platform/wstring.h"

namespace langconv {

struct PseudoLanguage {
  std::string code;         // "_qps-ploc"
  std::string name;         // the language name of the configuration files
  std::string displayName;  // IDS_LANGUAGE_NAME
  bool mirrored = false;    // IDS_LAYOUT_STYLE RTL, texts written backwards
};

const PseudoLanguage& AccentedPseudo();
const PseudoLanguage& MirroredPseudo();

lm::WString PseudoText(lm::WStringView english, bool mirrored);

}  // namespace langconv

#endif  // LOCALEMGR_TOOLS_LANGCONV_PSEUDO_H
