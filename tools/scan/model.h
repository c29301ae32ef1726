// model.h: what langcheck learns about an install tree and what it reports.
//
// The scanner (scan.h) fills a Tree with every module's language files as the service reads
// them; the checks (checks.h) and the configuration replay (explain.h) turn it into a Report;
// the writers (report.h) print the report as text, JSON or an HTML page. Texts are UTF-8
// except ids and item texts, which stay wide as the service holds them.
//
// A tree of real size has hundreds of thousands of items and findings, so both are kept small:
// a file keeps its ids and texts in one buffer of its own (the items view it), not its document;
// a finding's texts are interned, since kinds, files and messages repeat across thousands.
#ifndef LOCALEMGR_TOOLS_SCAN_MODEL_H
#define LOCALEMGR_TOOLS_SCAN_MODEL_H

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/wstring.h"

namespace scan {

using lm::WString;
using lm::WStringView;

// From the most severe; info: what was not checked, and why.
enum class Severity : std::uint8_t { kError, kWarning, kInfo };

// A UTF-8 text kept once in a pool of the process, however many hold it: it reads as the
// const std::string it stands for, and takes four bytes. The pool only grows; it is not
// thread-safe.
class Interned {
 public:
  Interned() = default;
  Interned(const std::string& text) : index_(Intern(text)) {}  // NOLINT: converts implicitly
  Interned& operator=(const std::string& text) {
    index_ = Intern(text);
    return *this;
  }
  Interned& operator=(const char* text) { return *this = std::string(text); }

  const std::string& str() const { return Text(index_); }
  operator const std::string&() const { return str(); }  // NOLINT: reads as its text
  operator std::string_view() const { return str(); }    // NOLINT
  bool empty() const { return index_ == 0; }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const Interned& a, const Interned& b) { return a.index_ == b.index_; }
  friend bool operator==(const Interned& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const Interned& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const Interned& a, const char* b) { return a.str() == b; }
  friend std::strong_ordering operator<=>(const Interned& a, const Interned& b) {
    return a.index_ == b.index_ ? std::strong_ordering::equal : a.str().compare(b.str()) <=> 0;
  }

 private:
  // The pool's index of a text; 0 is the empty text.
  static std::uint32_t Intern(const std::string& text);
  static const std::string& Text(std::uint32_t index);
  std::uint32_t index_ = 0;
};

// One finding. `kind` is a stable key for scripts ("missing-id", "not-well-formed", ...);
// `message` is for people. Empty fields do not apply.
struct Finding {
  Severity severity = Severity::kWarning;  // first, so that a finding takes 36 bytes
  Interned kind;
  Interned module;
  Interned language;  // a language code such as "_de-de"
  Interned file;      // relative to the tree's root, '/' between names
  int line = 0;
  int column = 0;
  Interned id;
  Interned message;
};

// The attribute `langconv import` gives an item whose text is the English one, standing in for
// a translation the translator has not made (untranslated="yes"); the service's reader ignores
// it, so the item answers the English text.
inline constexpr char kUntranslatedAttribute[] = "untranslated";

// What `langconv import` records with an item besides its text, in attributes the service's
// reader ignores: the English text the translation was made from (so that a change of the
// English text shows the translation outdated), a translation kept as a suggestion (a fuzzy
// one: the item answers the English text, marked untranslated, until it is confirmed) and the
// translator's comments (their lines joined by line feeds). Line feeds, tabs and carriage
// returns are character references in them, so that XML keeps them; no backslash escape is
// expanded.
inline constexpr char kSourceAttribute[] = "source";
inline constexpr char kSuggestionAttribute[] = "suggestion";
inline constexpr char kCommentAttribute[] = "comment";
// The catalogue header fields a translator writes, kept as attributes of the root element.
inline constexpr const char* kHeaderAttributes[] = {"last-translator", "language-team",
                                                    "po-revision-date"};

// One item's record (above), its texts held by its LanguageFile.
struct ItemRecord {
  WStringView source;
  WStringView suggestion;
  WStringView comment;
  bool hasSource = false;
  bool hasSuggestion = false;
};

// One item element that the service stores, in document order. Its id and text are held by
// its LanguageFile.
struct Item {
  WStringView id;    // after conversion and escape expansion, as the service stores it
  WStringView text;  // likewise
  int line = 0;
  int column = 0;
  bool validUtf8 = true;      // the attribute's and the text's bytes are UTF-8
  bool untranslated = false;  // marked with kUntranslatedAttribute="yes"
};

struct Position {
  int line = 0;
  int column = 0;
};

struct LanguageFile {
  std::string module;
  std::string code;         // "_de-de", the part of the name between module name and ".lang"
  std::string fileName;     // bare name
  std::string relative;     // "Plugins/<module>/<fileName>"
  WString path;             // full path, as the service builds it
  bool exactName = true;    // module name and ".lang" spelt exactly as the service builds them
  bool usable = false;      // what the service's LoadLanguageFile says
  std::string problemKind;  // why not usable: "unreadable", "empty", "not-well-formed", ...
  std::string problem;
  Position problemAt;
  std::vector<Item> items;
  // Id to the index of the item that wins, ordered by id.
  std::vector<std::pair<WStringView, std::size_t>> table;
  std::vector<Position> outsideItems;  // item elements the service passes over
  // Why a usable file is no well-formed XML all the same (a lone '&', say: the service's reader
  // takes it as text, every XML tool refuses the file), and where; empty when it is.
  std::string malformed;
  Position malformedAt;
  std::string declaredEncoding;  // from the XML declaration; empty when none
  // The backslash sequences kept as written (LiteralEscapes) of the items that have any, by
  // the item's index.
  std::map<std::size_t, std::vector<std::string>> literalEscapes;
  // The items' records (above), one per item; empty when no item has one, as in every file
  // written before they were kept.
  std::vector<ItemRecord> records;
  // The root's header attributes (kHeaderAttributes) the file has, by name (UTF-8).
  std::map<std::string, std::string> header;
  std::vector<LMChar> texts;  // the ids and texts the items and records view

  LanguageFile() = default;
  // Moved, the items still view the same texts; a copy would view the original's.
  LanguageFile(LanguageFile&&) = default;
  LanguageFile& operator=(LanguageFile&&) = default;
  LanguageFile(const LanguageFile&) = delete;
  LanguageFile& operator=(const LanguageFile&) = delete;

  // The item that wins for `id`; null when none. Ids asked for in order (the checks walk the
  // English table) are answered from where the last answer stood, without a search.
  const Item* Find(WStringView id) const;
  const std::vector<std::string>& LiteralEscapesOf(const Item& item) const;
  // The item's record; an empty one when it has none.
  const ItemRecord& RecordOf(const Item& item) const;

 private:
  mutable std::size_t next_ = 0;  // the table entry after the last one Find found
};

struct Module {
  std::string name;
  std::vector<LanguageFile> files;  // in the order the platform's search returns them

  // The module's file for a code: the exactly named one, else one in other letter case.
  const LanguageFile* Find(const std::string& code) const {
    const LanguageFile* other = nullptr;
    for (const LanguageFile& file : files) {
      if (file.code != code) continue;
      if (file.exactName) return &file;
      if (other == nullptr) other = &file;
    }
    return other;
  }
};

struct Tree {
  std::string root;             // with its final separator, as the service's module directory
  std::vector<Module> modules;  // by name
  // Names of language files ("Plugins/<module>/<name>", as the file system has them) that the
  // library's search never returns: not UTF-8, or holding a character Windows refuses.
  std::vector<std::string> unnamable;

  const Module* Find(const std::string& name) const {
    for (const Module& module : modules) {
      if (module.name == name) return &module;
    }
    return nullptr;
  }
};

// The configuration replayed step by step, and what the service makes of it.
struct Explanation {
  std::string device;
  std::string customize;
  std::vector<std::string> steps;           // one line each, in order
  std::vector<std::string> customizeNames;  // names of the customize entries the service sees
  std::vector<std::string> allowed;         // the codes the configuration lets through; empty: all
  bool traceMatchesService = true;          // the files walked give the service's own list
  std::vector<std::string> unprovided;      // codes the configuration names but no file provides
  struct Language {
    std::string displayName;
    std::string code;
  };
  std::vector<Language> languages;  // the service's language list, in its order
  std::string storedLanguage;       // RunInfo.ini's value, empty when none
  std::string startLanguage;        // the language the service settles on
};

// One cell of the coverage matrix.
struct Coverage {
  enum class State { kComplete, kPartial, kMissingFile, kUnusable, kNoEnglish };
  State state = State::kComplete;
  // The English file's messages (message_counts.h) and their states in this file.
  std::size_t englishIds = 0;
  std::size_t translated = 0;
  std::size_t fuzzy = 0;
  std::size_t untranslated = 0;
  int percent = 0;  // translated share, rounded down
};

// What one customisation's variants do in one file.
struct Customisation {
  std::string name;
  std::string module;
  std::string language;
  std::vector<std::string> hides;         // plain ids a variant hides
  std::vector<std::string> withoutPlain;  // variants whose plain id is in no file
  std::vector<std::string> empty;         // variants with an empty text
};

struct Report {
  std::string root;
  std::vector<std::string> languages;  // columns of the matrix: every code found, English first
  std::vector<std::string> shipped;    // codes the service can offer
  std::map<std::string, std::map<std::string, Coverage>> coverage;  // module, code
  std::vector<Finding> findings;
  std::vector<Customisation> customisations;
  std::optional<Explanation> explanation;
  std::size_t suppressed = 0;  // findings the checker configuration suppressed

  std::size_t Count(Severity severity) const {
    std::size_t n = 0;
    for (const Finding& finding : findings) n += finding.severity == severity ? 1 : 0;
    return n;
  }
};

}  // namespace scan

#endif  // LOCALEMGR_TOOLS_SCAN_MODEL_H
