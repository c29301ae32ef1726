// check_context.h: what langcheck's check families share while they run over one tree.
//
// A CheckContext holds the tree, the report the findings go to, and what the first pass learnt
// of the tree as a whole: the languages the service can offer, the codes the language list's
// files have, the customisation names of ids. Each family is one function over it; none keeps
// state of its own between calls.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_CHECK_CONTEXT_H
#define LOCALEMGR_TOOLS_LANGCHECK_CHECK_CONTEXT_H

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"
#include "tools/scan/model.h"
#include "tools/scan/placeholders.h"
#include "tools/scan/variants.h"

namespace langcheck {

inline constexpr char kFrame[] = "XFramePlugin";
inline constexpr char kEnglish[] = "_en-us";
// The message box's button captions, which the library looks up in the language list's files.
inline constexpr const char* kCaptionIds[] = {
    "IDS_OK",      "IDS_CANCEL",    "IDS_ABORT",    "IDS_RETRY",    "IDS_IGNORE",
    "IDS_YES",     "IDS_NO",        "IDS_HELP",     "IDS_CONTINUE", "IDS_SKIP",
    "IDS_SKIPALL", "IDS_IGNOREALL", "IDS_YESTOALL", "IDS_NOTOALL",  "IDS_REPORT"};

class CheckContext {
 public:
  // Learns the languages (the report's columns and its shipped codes) and the customisation
  // names; `report.explanation` must be set.
  CheckContext(const Tree& tree, Report& report, const CheckOptions& options);

  const Tree& tree() const { return tree_; }
  Report& report() { return report_; }
  const CheckOptions& options() const { return options_; }

  // A finding about `file` (or about no file), added to the report.
  Finding& Add(Severity severity, std::string kind, const LanguageFile* file, std::string message,
               int line = 0, int column = 0);
  // The same about one item, with its id and position.
  Finding& AddForItem(Severity severity, std::string kind, const LanguageFile& file,
                      const Item& item, std::string message);

  bool Shipped(const std::string& code) const { return shipped_.contains(code); }
  bool IsFrameCode(const std::string& code) const { return frameCodes_.contains(code); }
  // The customisation whose variant `id` is, with its plain id; both empty when it is plain.
  std::pair<std::string, std::string> VariantOf(const std::string& id) const;
  const CustomisationSet& Customisations() const { return customisations_; }

  // The module's English file when the service can use it; null otherwise.
  static const LanguageFile* UsableEnglish(const Module& module);
  // The module's English plain ids (variants left out), in table order; empty without a usable
  // English file.
  const std::vector<const Item*>& PlainEnglish(const Module& module);
  // The module's file for `code` when its items compare with English: usable, and a frame file
  // named exactly (one in other letter case is no language at all).
  static const LanguageFile* ComparableFile(const Module& module, const std::string& code);

 private:
  void LearnLanguages();

  const Tree& tree_;
  Report& report_;
  const CheckOptions& options_;
  std::set<std::string> shipped_;
  std::set<std::string> frameCodes_;
  CustomisationSet customisations_;
  std::map<std::string, std::vector<const Item*>> plainEnglish_;  // by module name
};

// A text quoted in a message.
std::string Quoted(const std::string& text);
// A text quoted in a message: at most 57 bytes of it, cut between characters, on one line and
// with its control characters shown as escapes.
std::string Shortened(WStringView text);
std::string Joined(const std::vector<std::string>& parts, const std::string& separator = ", ");

// Plural messages (check_plurals.cpp). Whether `id` is a form of a plural family, customised
// ("IDS_FILES:one_kiosk") or not ("IDS_FILES:one"): the plural check judges those, not the ids'.
bool IsPluralForm(const CheckContext& context, const std::string& id);
// The plural families of `english` ("IDS_FILES" for "IDS_FILES:one"), in order.
std::vector<std::string> PluralFamilies(const CheckContext& context, const LanguageFile& english);

// A `placeholders` finding for the item (`what` opens its message): an error when `found` has
// what msgfmt --check refuses (check_translations.cpp), else a warning.
void AddPlaceholderFinding(CheckContext& context, const LanguageFile& file, const Item& item,
                           const PlaceholderComparison& found, const std::string& what);

// An `outdated` finding when the item records that it was translated from another English text
// than `english` (model.h's ItemRecord); nothing for an item without the record.
void CheckOutdated(CheckContext& context, const LanguageFile& file, const Item& item,
                   WStringView english);

// The families, in the order they run.
void CheckFiles(CheckContext& context, const Module& module);
void CheckCoverage(CheckContext& context, const Module& module);
void CheckTranslations(CheckContext& context, const Module& module);
void CheckPlurals(CheckContext& context, const Module& module);
void CheckCustomisations(CheckContext& context, const Module& module);
void CheckLanguageList(CheckContext& context);
void CheckPaths(CheckContext& context);
void CheckSources(CheckContext& context, const SourceScan& sources);  // source_check.h

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_CHECK_CONTEXT_H
