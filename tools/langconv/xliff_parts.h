// xliff_parts.h: what the XLIFF 1.2 and 2.0 writers and readers (xliff.h) share: unit ids,
// texts with their placeholders as inline codes and back, notes, and where a problem is.
#ifndef LOCALEMGR_TOOLS_LANGCONV_XLIFF_PARTS_H
#define LOCALEMGR_TOOLS_LANGCONV_XLIFF_PARTS_H

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "catalog.h"
#include "xliff.h"

namespace langconv::xliff {

inline constexpr char kObsoleteNote[] = "langconv-obsolete";
inline constexpr char kCustomisationNote[] = "langconv-customisation";
inline constexpr char kDeveloperNote[] = "developer";
inline constexpr char kTranslatorNote[] = "translator";
inline constexpr char kLocationNote[] = "location";
// On each form of a plural family: `plural form "few" of IDS_FILES` (the unit's id says it too).
inline constexpr char kPluralNote[] = "langconv-plural";

// The plural note of a family's form.
std::string PluralNote(const Entry& entry);

// The customisation note of a customised id.
std::string CustomisationNote(const Entry& entry);

// Calls note(kind, text) for each note of `entry` that both XLIFF versions write, in their
// order: obsolete or customisation, plural form, developer and translator comments. The places
// (`references`) each version writes in its own way.
template <class Note>
void ForEachNote(const Entry& entry, Note&& note) {
  if (entry.obsolete) {
    note(kObsoleteNote, "only in this language: the English file does not have this id");
  } else if (!entry.customisation.empty()) {
    note(kCustomisationNote, CustomisationNote(entry));
  }
  if (entry.formOf) note(kPluralNote, PluralNote(entry));
  for (const std::string& text : entry.extracted) note(kDeveloperNote, text);
  for (const std::string& text : entry.comments) note(kTranslatorNote, text);
}

// A note's text as element content: escaped, characters XML cannot hold as U+FFFD.
std::string NoteContent(const std::string& utf8);

// The attributes that name a unit: id="..." with the string id when it is an XML name token,
// else a made-up id no other entry has and the string id in `nameAttribute`.
class UnitIds {
 public:
  explicit UnitIds(const Catalog& catalog);
  // False, with `error`, when the string id holds a character an attribute cannot hold.
  bool Attributes(const Entry& entry, const char* nameAttribute, std::string& out,
                  std::string& error);

 private:
  std::set<WString> taken_;
  std::size_t made_ = 0;
};

// A unit's texts as element content with their placeholders as inline codes: the source's
// numbered 1, 2, ... in order, a target's taking the number of the first source code with the
// same text that it has not used yet, or a new number.
class InlineWriter {
 public:
  InlineWriter(XliffVersion version, const WString& source);
  std::string Source() const { return source_; }
  std::string Target(const WString& text);
  // 2.0: the unit's <originalData> element for the codes written, on a line of its own after
  // `indent`; empty when there are none.
  std::string OriginalData(const std::string& indent) const;

 private:
  std::string Write(const WString& text, bool target);
  void Characters(std::string& out, lm::WStringView text);

  XliffVersion version_;
  bool printf_;
  std::vector<WString> codes_;  // code n + 1's text
  std::size_t codePoints_ = 0;  // 1.2's <x/> for characters XML cannot hold
  std::string source_;
};

// Where a problem is: "LINE: unit ID". Lines are counted on from the last node asked about, so
// that asking in document order, as the readers do, takes one pass over the bytes.
class Places {
 public:
  explicit Places(std::string_view bytes) : bytes_(bytes) {}
  std::string At(const pugi::xml_node& node, const std::string& unit) const;
  int Line(const pugi::xml_node& node) const;

 private:
  std::string_view bytes_;
  mutable std::size_t offset_ = 0;
  mutable int line_ = 1;
};

// The next node after `node` in document order within the subtree of `top`, descending into
// children when `descend`: a walk without recursion, whatever the depth.
pugi::xml_node Next(pugi::xml_node node, const pugi::xml_node& top, bool descend);

// The texts of one unit's <source>, <target> (and 2.0's <data>): character data, inline codes
// turned back into the text they stand for, and the text of annotations and paired codes at
// any depth. Every problem goes to `errors` with its place.
class InlineReader {
 public:
  InlineReader(XliffVersion version, const Places& places, std::string unit,
               std::vector<std::string>& errors)
      : version_(version), places_(places), unit_(std::move(unit)), errors_(errors) {}
  // 2.0: the unit's <originalData>, which its <ph dataRef> name.
  void OriginalData(const pugi::xml_node& originalData);
  // A source's codes are kept by id, for a target's codes that name one without its text.
  void Source(const pugi::xml_node& source, WString& out) { Read(source, out, true); }
  void Target(const pugi::xml_node& target, WString& out) { Read(target, out, false); }

 private:
  void Read(const pugi::xml_node& top, WString& out, bool source);
  // An inline element that stands for text; false when `node` is no such element.
  bool Code(const pugi::xml_node& node, WString& out, bool source);
  void CodePoint(const pugi::xml_node& node, const std::string& hex, WString& out);
  void CodeById(const pugi::xml_node& node, WString& out);
  void Problem(const pugi::xml_node& node, const std::string& message);

  XliffVersion version_;
  const Places& places_;
  std::string unit_;
  std::vector<std::string>& errors_;
  std::map<std::string, WString> data_;         // 2.0: <data> by id
  std::map<std::string, WString> sourceCodes_;  // the source's codes by id
};

// The note texts and places of a unit read back into the entry (1.2: `from`; 2.0: `category`).
void ReadNote(const std::string& kind, const std::string& text, Entry& entry);

}  // namespace langconv::xliff

#endif  // LOCALEMGR_TOOLS_LANGCONV_XLIFF_PARTS_H
