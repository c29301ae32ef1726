#include "pseudo.h"

#include <algorithm>
#include <vector>

#include "platform/unicode.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/text_util.h"

namespace langconv {

namespace {

using lm::WString;
using lm::WStringView;

// One piece of a text: kept pieces are never changed.
struct Piece {
  WString text;
  bool kept = false;
  bool control = false;  // a control character: a line end for the mirrored language
};

const WString& Accents() {
  // a..z, then A..Z.
  static const WString accents = scan::Wide(
      "åƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž"
      "ÅƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ");
  return accents;
}

const WString& Filler() {
  static const WString filler = scan::Wide(" ŀőřéɱ ïƥšûɱ ðőŀőř šïţ åɱéţ");
  return filler;
}

LMChar Accented(LMChar c) {
  if (c >= 'a' && c <= 'z') return Accents()[static_cast<std::size_t>(c - 'a')];
  if (c >= 'A' && c <= 'Z') return Accents()[static_cast<std::size_t>(c - 'A' + 26)];
  return c;
}

bool IsControl(LMChar c) { return c < 0x20; }

std::vector<Piece> Pieces(WStringView text) {
  std::vector<WString> placeholders;
  for (const std::string& p : scan::Placeholders(text)) {
    placeholders.push_back(scan::Wide(p));
  }
  std::vector<Piece> pieces;
  std::size_t next = 0;  // the next placeholder to look for
  for (std::size_t i = 0; i < text.size();) {
    if (next < placeholders.size() && text.substr(i).starts_with(placeholders[next])) {
      pieces.push_back({placeholders[next], true, false});
      i += placeholders[next++].size();
    } else if ((text[i] == '\\' || text[i] == '&') && i + 1 < text.size() &&
               !IsControl(text[i + 1])) {
      pieces.push_back({WString(text.substr(i, 2)), true, false});
      i += 2;
    } else if (IsControl(text[i])) {
      pieces.push_back({WString(1, text[i]), true, true});
      ++i;
    } else {
      // A surrogate pair stays one piece.
      const std::size_t length = lm::DecodeUtf16(text, i).length;
      pieces.push_back({WString(text.substr(i, length)), false, false});
      i += length;
    }
  }
  return pieces;
}

}  // namespace

const PseudoLanguage& AccentedPseudo() {
  static const PseudoLanguage language{"_qps-ploc", "Pseudo", "Pseudo", false};
  return language;
}

const PseudoLanguage& MirroredPseudo() {
  static const PseudoLanguage language{"_qps-plocm", "Pseudo Mirrored", "Pseudo Mirrored", true};
  return language;
}

WString PseudoText(WStringView english, bool mirrored) {
  if (english.empty()) return WString();
  std::vector<Piece> pieces = Pieces(english);
  for (Piece& piece : pieces) {
    if (!piece.kept) piece.text[0] = Accented(piece.text[0]);
  }
  // Brackets inside the leading and trailing control characters; the padding before the
  // closing one.
  std::size_t first = 0;
  while (first < pieces.size() && pieces[first].control) ++first;
  std::size_t last = pieces.size();
  while (last > first && pieces[last - 1].control) --last;
  const std::size_t pad = (english.size() + 2) / 3;
  WString padding;
  while (padding.size() < pad) padding += Filler();
  padding.resize(pad);
  std::vector<Piece> out(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(first));
  out.push_back({WString(1, '['), true, false});
  out.insert(out.end(), pieces.begin() + static_cast<std::ptrdiff_t>(first),
             pieces.begin() + static_cast<std::ptrdiff_t>(last));
  for (const auto c : padding) out.push_back({WString(1, c), true, false});
  out.push_back({WString(1, ']'), true, false});
  out.insert(out.end(), pieces.begin() + static_cast<std::ptrdiff_t>(last), pieces.end());

  WString result;
  if (!mirrored) {
    for (const Piece& piece : out) result += piece.text;
    return result;
  }
  // Line by line: the pieces backwards between RIGHT-TO-LEFT OVERRIDE and POP DIRECTIONAL
  // FORMATTING, so that the text reads on screen as it is written and the layout is exercised.
  std::size_t begin = 0;
  while (begin <= out.size()) {
    std::size_t end = begin;
    while (end < out.size() && !out[end].control) ++end;
    if (end > begin) {
      result += static_cast<LMChar>(0x202E);
      for (std::size_t i = end; i > begin; --i) result += out[i - 1].text;
      result += static_cast<LMChar>(0x202C);
    }
    if (end < out.size()) result += out[end].text;
    begin = end + 1;
  }
  return result;
}

}  // namespace langconv
