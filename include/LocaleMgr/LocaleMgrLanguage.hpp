// LocaleMgrLanguage.hpp: a language a user can choose, and which language a name typed by a
// person selects. Header-only C++17; part of the host layer of LocaleMgrHost.hpp, which uses it
// for Switch (localehost's `switch` does too).
//
// A typed name selects by one rule: an exact display name first, then an exact code ("_de-de",
// or "de-de" without the "_"), then a display name or code equal after folding letter case and
// width (FoldedName). A name that fits several languages selects none and names them; one that
// fits none names the close ones, closest first. The work grows with the length of the typed
// name and of the names, never with their product: names longer than kMaxComparedName are not
// compared slip by slip.
//
// Nothing here holds state or allocates beyond its answer: every function may run on any thread.
#ifndef LOCALEMGR_LOCALEMGRLANGUAGE_HPP
#define LOCALEMGR_LOCALEMGRLANGUAGE_HPP

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LocaleMgrText.hpp"

namespace localemgr {

// One language a user can choose.
struct Language {
  std::string name;          // the display name, UTF-8: "Deutsch"
  std::string code;          // "_de-de"; empty when no XFramePlugin language file gives the name
  bool rightToLeft = false;  // its XFramePlugin file's IDS_LAYOUT_STYLE is "RTL"
  Text wideName;             // the display name exactly as the service lists it
};

// One character with its letter case and width folded away, in the manner of Unicode's NFKC
// case folding but table-free, so that it answers alike on every platform (Windows has no ICU):
// the full-width ASCII forms U+FF01-U+FF5E become ASCII, the ideographic space U+3000 and the
// no-break space become a space, and capital letters become small in the scripts of the
// languages people name: Latin (ASCII, Latin-1, Extended-A, the Romanian letters of
// Extended-B, Extended Additional with Vietnamese), Greek (with tonos; final sigma as sigma),
// Cyrillic and Armenian. The sharp s folds to "ss" as in full case folding; the Turkish dotted
// capital I and the letters of other scripts stay as they are, and nothing is composed: a name
// typed with combining accents is matched only as a close match.
inline void AppendFolded(char32_t c, std::u32string& out) {
  const auto pairFrom = [c](char32_t first, char32_t last) {
    // A block of capital and small letters in turn, the capital at `first`'s parity.
    return c >= first && c <= last && (c - first) % 2 == 0;
  };
  if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII forms
  if (c == 0x3000 || c == 0xA0) c = ' ';
  if (c == 0xDF || c == 0x1E9E) {
    out += U"ss";
    return;
  }
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
      (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
    c += 0x20;
  } else if (c >= 0x400 && c <= 0x40F) {
    c += 0x50;
  } else if (c >= 0x531 && c <= 0x556) {
    c += 0x30;
  } else if (pairFrom(0x100, 0x12F) || pairFrom(0x132, 0x137) || pairFrom(0x139, 0x148) ||
             pairFrom(0x14A, 0x177) || pairFrom(0x179, 0x17E) || pairFrom(0x200, 0x21F) ||
             pairFrom(0x222, 0x233) || pairFrom(0x460, 0x481) || pairFrom(0x48A, 0x4BF) ||
             pairFrom(0x4C1, 0x4CE) || pairFrom(0x4D0, 0x52F) || pairFrom(0x1E00, 0x1E95) ||
             pairFrom(0x1EA0, 0x1EFF)) {
    c += 1;
  } else if (c == 0x386) {
    c = 0x3AC;
  } else if (c >= 0x388 && c <= 0x38A) {
    c += 0x25;
  } else if (c == 0x38C) {
    c = 0x3CC;
  } else if (c == 0x38E || c == 0x38F) {
    c += 0x3F;
  } else if (c == 0x3C2) {
    c = 0x3C3;
  } else if (c == 0xB5) {
    c = 0x3BC;
  } else if (c == 0x178) {
    c = 0xFF;
  } else if (c == 0x17F) {
    c = 's';
  } else if (c == 0x4C0) {
    c = 0x4CF;
  }
  out += c;
}

// UTF-8 text folded character by character (AppendFolded). A byte that is not UTF-8 stays a
// value no folded display name holds.
inline std::u32string FoldedName(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) AppendFolded(DecodeUtf8(text, at), out);
  return out;
}

// Names longer than this many characters are not compared slip by slip (the count of slips
// takes time in the product of two lengths); no language's name comes near it.
inline constexpr std::size_t kMaxComparedName = 256;

// What a typed language name or code selects among the languages (indexes into them).
struct LanguageChoice {
  std::vector<std::size_t> matches;  // one: the language; more: the name is ambiguous
  std::vector<std::size_t> close;    // when nothing matches: the close ones, closest first
};

namespace detail {

// The Levenshtein distance: insertions, deletions and replacements of characters.
inline std::size_t EditDistance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The codes a language answers to: its code, and its code without the "_".
inline std::vector<std::string> CodesOf(const Language& language) {
  std::vector<std::string> all;
  if (!language.code.empty()) all.push_back(language.code);
  if (language.code.size() > 1 && language.code[0] == '_') all.push_back(language.code.substr(1));
  return all;
}

// How close a name or code is to what was typed. The longest shared beginning comes first
// ("english (uk)": English (United Kingdom) before English), then the fewest slips.
struct Closeness {
  std::size_t shared = 0, distance = std::u32string::npos;
  bool operator<(const Closeness& other) const {
    return shared != other.shared ? shared > other.shared : distance < other.distance;
  }
};

// Close: what was typed begins the key, shares its first three characters with it, or is
// `slips` (one in three characters) away from it. Nothing when it is not close.
inline std::optional<Closeness> CloseTo(const std::u32string& folded, const std::u32string& key,
                                        std::size_t slips) {
  Closeness closeness;
  closeness.shared = static_cast<std::size_t>(
      std::mismatch(folded.begin(), folded.end(), key.begin(), key.end()).first - folded.begin());
  if (folded.size() <= kMaxComparedName && key.size() <= kMaxComparedName) {
    closeness.distance = EditDistance(folded, key);
  }
  const bool close = (!folded.empty() && closeness.shared == folded.size()) ||
                     closeness.shared >= 3 || closeness.distance <= slips;
  return close ? std::optional<Closeness>(closeness) : std::nullopt;
}

}  // namespace detail

// The language(s) `typed` selects (see the rule at the top).
inline LanguageChoice ChooseLanguage(const std::vector<Language>& languages,
                                     std::string_view typed) {
  LanguageChoice choice;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].name == typed) return {{i}, {}};
  }
  for (std::size_t i = 0; i < languages.size(); ++i) {
    for (const std::string& code : detail::CodesOf(languages[i])) {
      if (code == typed) return {{i}, {}};
    }
  }

  // Folded, every language whose name or code is equal is a match; the close ones are ranked,
  // in the list's order where they are alike.
  const std::u32string folded = FoldedName(typed);
  const std::size_t slips = std::max<std::size_t>(1, folded.size() / 3);
  std::vector<std::pair<detail::Closeness, std::size_t>> ranked;  // and the index
  for (std::size_t i = 0; i < languages.size(); ++i) {
    std::vector<std::string> keys{languages[i].name};
    for (std::string& code : detail::CodesOf(languages[i])) keys.push_back(std::move(code));
    std::optional<detail::Closeness> best;
    for (const std::string& key : keys) {
      const std::u32string other = FoldedName(key);
      if (other == folded) {
        choice.matches.push_back(i);
        break;
      }
      const std::optional<detail::Closeness> closeness = detail::CloseTo(folded, other, slips);
      if (closeness && (!best || *closeness < *best)) best = closeness;
    }
    if (best) ranked.push_back({*best, i});
  }
  if (!choice.matches.empty()) return choice;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : ranked) choice.close.push_back(entry.second);
  return choice;
}

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRLANGUAGE_HPP
