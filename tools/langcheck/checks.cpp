/*
 * Runs the check families over a scanned tree and gathers what they find into one Report. Check
 * moves the explanation and the earlier findings into the report first, because CheckContext reads
 * the explanation while it is being constructed. The families then add their findings through the
 * context, module by module, before the checks that look at the tree as a whole. Suppressions are
 * applied once the last check has run, and sorting comes after that.
 */
#include "checks.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "check_config.h"
#include "check_context.h"
#include "tools/common/tool_support.h"
#include "tools/scan/text_util.h"
#include "tools/scan/variants.h"

namespace langcheck {

// The report's explanation must already be set, since both steps below dereference it.
CheckContext::CheckContext(const Tree& tree, Report& report, const CheckOptions& options)
    : tree_(tree), report_(report), options_(options) {
  LearnLanguages();
  customisations_ = CustomisationNames(tree_, *report_.explanation, options_.customize);
}

// The matrix's columns and the languages the service can offer.
void CheckContext::LearnLanguages() {
  std::set<std::string> all;
  for (const Module& module : tree_.modules) {
    for (const LanguageFile& file : module.files) all.insert(file.code);
  }
  const std::set<std::string> allowed(report_.explanation->allowed.begin(),
                                      report_.explanation->allowed.end());
  if (const Module* frame = tree_.Find(kFrame)) {
    for (const LanguageFile& file : frame->files) {
      if (!file.exactName || file.code.empty()) continue;
      frameCodes_.insert(file.code);
      // An empty allowed list means no restriction. With _de-de and _fr-fr in the frame and only
      // _de-de allowed, both enter frameCodes_ but only _de-de enters shipped_.
      if (allowed.empty() || allowed.contains(file.code)) shipped_.insert(file.code);
    }
  }
  // English leads the list. Erasing it from the set keeps the insert below from listing it a
  // second time.
  if (all.erase(kEnglish) > 0 || shipped_.contains(kEnglish)) {
    report_.languages.push_back(kEnglish);
  }
  report_.languages.insert(report_.languages.end(), all.begin(), all.end());
  report_.shipped.assign(shipped_.begin(), shipped_.end());
}

// The returned reference points into the findings vector, so it is good only until the next
// finding is added. Without a file, the module, language and file fields keep their defaults.
Finding& CheckContext::Add(Severity severity, std::string kind, const LanguageFile* file,
                           std::string message, int line, int column) {
  Finding finding;
  finding.severity = severity;
  finding.kind = std::move(kind);
  if (file != nullptr) {
    finding.module = file->module;
    finding.language = file->code;
    finding.file = file->relative;
  }
  finding.line = line;
  finding.column = column;
  finding.message = std::move(message);
  report_.findings.push_back(std::move(finding));
  return report_.findings.back();
}

Finding& CheckContext::AddForItem(Severity severity, std::string kind, const LanguageFile& file,
                                  const Item& item, std::string message) {
  Finding& finding =
      Add(severity, std::move(kind), &file, std::move(message), item.line, item.column);
  finding.id = Utf8(item.id);
  return finding;
}

std::pair<std::string, std::string> CheckContext::VariantOf(const std::string& id) const {
  return langcheck::VariantOf(id, customisations_);
}

const LanguageFile* CheckContext::UsableEnglish(const Module& module) {
  const LanguageFile* english = module.Find(kEnglish);
  return english != nullptr && english->usable ? english : nullptr;
}

// Built on the first request for a module and then answered from the cache. The entry is made
// before English is looked up, so a module without usable English caches an empty list.
const std::vector<const Item*>& CheckContext::PlainEnglish(const Module& module) {
  const auto known = plainEnglish_.find(module.name);
  if (known != plainEnglish_.end()) return known->second;
  std::vector<const Item*>& plain = plainEnglish_[module.name];
  if (const LanguageFile* english = UsableEnglish(module)) {
    for (const auto& [id, index] : english->table) {
      // An empty first part means the id belongs to no customisation. The stored pointers reach
      // into the file's items, which must not move while the cache is in use.
      if (VariantOf(Utf8(id)).first.empty()) plain.push_back(&english->items[index]);
    }
  }
  return plain;
}

const LanguageFile* CheckContext::ComparableFile(const Module& module, const std::string& code) {
  const LanguageFile* file = module.Find(code);
  // A frame file counts only under its exact name; other modules need just a usable file.
  if (file == nullptr || !file->usable || (module.name == kFrame && !file->exactName)) {
    return nullptr;
  }
  return file;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Shortened(WStringView text) {
  std::string utf8 = Utf8(text);
  bool cut = false;
  // Lengths are in bytes: 60 stay whole, while 61 are cut to 57 at most plus three dots. If byte
  // 57 continues a character, the cut moves back to that character's first byte, so no partial
  // UTF-8 is left.
  if (utf8.size() > 60) {
    std::size_t end = 57;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
    cut = true;
  }
  return Quoted(toolsupport::Printable(utf8) + (cut ? "..." : ""));
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  // The separator depends on there being text already, so leading empty parts add none: an empty
  // part followed by "a" gives just "a".
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

Report Check(const Tree& tree, Explanation explanation, std::vector<Finding> findings,
             const CheckOptions& options) {
  Report report;
  report.root = tree.root;
  report.explanation = std::move(explanation);
  report.findings = std::move(findings);
  // A differing replay does not stop the checks; it is reported as an error beside their findings.
  if (!report.explanation->traceMatchesService) {
    Finding finding;
    finding.severity = Severity::kError;
    finding.kind = "internal";
    finding.message = "langcheck's replay of the configuration differs from the service's own";
    report.findings.push_back(std::move(finding));
  }
  CheckContext context(tree, report, options);
  for (const Module& module : tree.modules) {
    CheckFiles(context, module);
    CheckCoverage(context, module);
    CheckTranslations(context, module);
    CheckPlurals(context, module);
    CheckCustomisations(context, module);
  }
  // These names have no LanguageFile, so the file is filled in through the returned reference,
  // before another Add can invalidate it.
  for (const std::string& name : tree.unnamable) {
    context
        .Add(Severity::kError, "file-name", nullptr,
             "the library never reads this file: its name is not UTF-8 or holds a character "
             "Windows refuses (\\ / : * ? \" < > | or a control character)")
        .file = name;
  }
  CheckLanguageList(context);
  CheckPaths(context);
  if (options.sources != nullptr) CheckSources(context, *options.sources);
  if (options.config != nullptr) {
    // The rules see the caller's findings and the internal one as well as those of the checks.
    report.suppressed = ApplyCheckConfig(*options.config, report.findings);
  }
  // Findings at the same place keep the order they were added in, and those without a file sort to
  // the front.
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
                   });
  return report;
}

// A kind listed here is accepted by --kind even when the report has no finding of it, so a new
// kind needs an entry.
const std::vector<std::string>& FindingKinds() {
  static const std::vector<std::string> kinds = {
      "compiled-form",
      "configured-without-file",
      "duplicate-id",
      "edge-blanks",
      "empty",
      "empty-text",
      "empty-variant",
      "encoding-ignored",
      "extra-id",
      "file-name",
      "internal",
      "invalid-utf8",
      "layout-style",
      "letter-case",
      "literal-escape",
      "long-caption",
      "lost-accelerator",
      "malformed-xml",
      "missing-file",
      "missing-id",
      "missing-in-english",
      "missing-plural-form",
      "no-display-name",
      "no-language",
      "no-short-form",
      "not-checked",
      "not-well-formed",
      "outdated",
      "outside-module",
      "path-code-page",
      "placeholder-mix",
      "placeholders",
      "same-as-english",
      "shared-display-name",
      "unknown-language",
      "unreadable",
      "unreadable-source",
      "unusable",
      "untranslated",
      "unused-id",
      "unused-plural-form",
      "variant-without-plain",
      "wrong-root",
  };
  return kinds;
}

}  // namespace langcheck
