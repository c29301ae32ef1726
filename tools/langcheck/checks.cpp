#include "checks.h"

#include <algorithm>
#include <set>
#include <utility>

#include "placeholders.h"
#include "support/constants.h"
#include "text_util.h"
#include "tools/common/tool_support.h"

namespace langcheck {

namespace {

constexpr char kFrame[] = "XFramePlugin";
constexpr char kEnglish[] = "_en-us";
constexpr std::size_t kMaxCaption = 259;
const char* const kCaptionIds[] = {"IDS_OK",       "IDS_CANCEL",  "IDS_ABORT",   "IDS_RETRY",
                                   "IDS_IGNORE",   "IDS_YES",     "IDS_NO",      "IDS_HELP",
                                   "IDS_CONTINUE", "IDS_SKIP",    "IDS_SKIPALL", "IDS_IGNOREALL",
                                   "IDS_YESTOALL", "IDS_NOTOALL", "IDS_REPORT"};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A text quoted in a message: at most 57 bytes of it, cut between characters, on one line and
// with its control characters shown as escapes.
std::string Shortened(WStringView text) {
  std::string utf8 = Utf8(text);
  bool cut = false;
  if (utf8.size() > 60) {
    std::size_t end = 57;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
    cut = true;
  }
  return Quoted(toolsupport::Printable(utf8) + (cut ? "..." : ""));
}

std::string Joined(const std::vector<std::string>& parts, const std::string& separator = ", ") {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

class Checker {
 public:
  Checker(const Tree& tree, Report& report, const CheckOptions& options)
      : tree_(tree), report_(report), options_(options) {}

  void Run() {
    Languages();
    for (const Module& module : tree_.modules) {
      for (const LanguageFile& file : module.files) FileFindings(module, file);
      Coverage(module);
      Customisations(module);
    }
    FrameFindings();
    Paths();
  }

 private:
  Finding& Add(Severity severity, std::string kind, const LanguageFile* file, std::string message,
               int line = 0, int column = 0) {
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

  bool Shipped(const std::string& code) const { return shipped_.contains(code); }

  // The matrix's columns and the languages the service can offer.
  void Languages() {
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
        if (allowed.empty() || allowed.contains(file.code)) shipped_.insert(file.code);
      }
    }
    if (all.erase(kEnglish) > 0 || shipped_.contains(kEnglish)) {
      report_.languages.push_back(kEnglish);
    }
    report_.languages.insert(report_.languages.end(), all.begin(), all.end());
    report_.shipped.assign(shipped_.begin(), shipped_.end());

    customisations_ = CustomisationNames(tree_, *report_.explanation, options_.customize);
  }

  std::pair<std::string, std::string> VariantOf(const std::string& id) const {
    return langcheck::VariantOf(id, customisations_);
  }

  void FileFindings(const Module& module, const LanguageFile& file) {
    const bool frame = module.name == kFrame;
    if (!file.exactName) {
      if (frame) {
        Add(Severity::kError, "letter-case", &file,
            "the language list leaves this file out: its name must begin with \"XFramePlugin\" "
            "exactly");
      } else {
        Add(Severity::kWarning, "letter-case", &file,
            "the service looks for " + module.name + file.code +
                ".lang exactly: only a case-insensitive file system (Windows) finds this file");
      }
    }
    if (!file.usable) {
      Add(Severity::kError, file.problemKind, &file,
          "the service cannot use this file: it " + file.problem +
              (file.code == kEnglish ? "" : "; the module answers from its English file"),
          file.problemAt.line, file.problemAt.column);
      return;
    }
    if (!file.declaredEncoding.empty()) {
      std::string folded = file.declaredEncoding;
      std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      });
      if (folded != "utf-8" && folded != "utf8") {
        Add(Severity::kWarning, "encoding-ignored", &file,
            "the declared encoding " + Quoted(file.declaredEncoding) +
                " is ignored: the file is read as UTF-8",
            1, 1);
      }
    }
    for (const Position& at : file.outsideItems) {
      Add(Severity::kWarning, "outside-module", &file,
          "this item is not a child of a <module> directly under <zeltdoc>: the service ignores it",
          at.line, at.column);
    }
    std::map<WStringView, std::vector<const Item*>> byId;
    for (const Item& item : file.items) {
      byId[item.id].push_back(&item);
      if (!item.validUtf8) {
        Add(Severity::kWarning, "invalid-utf8", &file,
            "not valid UTF-8: the service shows replacement characters", item.line, item.column)
            .id = Utf8(item.id);
      }
      if (const std::string mixed = MixedPrintfForms(item.text); !mixed.empty()) {
        Add(Severity::kWarning, "placeholder-mix", &file,
            "numbered and plain printf conversions in one text (" + mixed +
                "): printf cannot tell which argument each one reads; number them all",
            item.line, item.column)
            .id = Utf8(item.id);
      }
      const std::vector<std::string>& escapes = file.LiteralEscapesOf(item);
      if (!escapes.empty()) {
        Add(Severity::kWarning, "literal-escape", &file,
            "kept as written (only \\n \\r \\t \\v are escapes): " + Joined(escapes), item.line,
            item.column)
            .id = Utf8(item.id);
      }
    }
    for (const auto& [id, items] : byId) {
      if (items.size() < 2) continue;
      std::vector<std::string> lines;
      for (const Item* item : items) lines.push_back(std::to_string(item->line));
      Add(Severity::kWarning, "duplicate-id", &file,
          "given " + std::to_string(items.size()) + " times (lines " + Joined(lines) + "); line " +
              lines.back() + " wins: " + Shortened(items.back()->text),
          items.back()->line, items.back()->column)
          .id = Utf8(id);
    }
  }

  void Coverage(const Module& module) {
    const LanguageFile* english = module.Find(kEnglish);
    const bool englishUsable = english != nullptr && english->usable;
    std::vector<const Item*> plain;  // the English plain ids, in table order
    if (englishUsable) {
      for (const auto& [id, index] : english->table) {
        if (VariantOf(Utf8(id)).first.empty()) plain.push_back(&english->items[index]);
      }
      for (const Item* item : plain) {
        if (item->text.empty()) {
          Add(Severity::kWarning, "empty-text", english, "the English text is empty", item->line,
              item->column)
              .id = Utf8(item->id);
        }
      }
    }
    for (const std::string& code : report_.languages) {
      auto& cell = report_.coverage[module.name][code];
      cell.englishIds = plain.size();
      const LanguageFile* file = module.Find(code);
      if (file == nullptr) {
        cell.state = Coverage::State::kMissingFile;
        if (!Shipped(code)) continue;
        LanguageFile where;
        where.module = module.name;
        where.code = code;
        where.relative = "Plugins/" + module.name + "/" + module.name + code + ".lang";
        if (code == kEnglish) {
          Add(Severity::kError, "missing-file", &where,
              "the module has no English file: in English, and in every language whose file is "
              "missing or unusable, each of its ids answers an empty text");
        } else if (!englishUsable) {
          Add(Severity::kError, "missing-file", &where,
              "missing, and the English fallback is missing or unusable: every id of the module "
              "answers an empty text");
        } else {
          Add(Severity::kWarning, "missing-file", &where,
              "missing: the module answers in English in this language");
        }
        continue;
      }
      // A frame file in other letter case is no language at all: nothing to compare.
      if (!file->usable || (module.name == kFrame && !file->exactName)) {
        cell.state = Coverage::State::kUnusable;
        continue;
      }
      if (!englishUsable) {
        cell.state = Coverage::State::kNoEnglish;
        continue;
      }
      if (code != kEnglish && !frameCodes_.contains(code)) {
        Add(Severity::kWarning, "unknown-language", file,
            "no XFramePlugin file has the code " + code + ": the service never uses this file");
      }
      for (const Item* source : plain) {
        const Item* item = file->Find(source->id);
        const std::string id = Utf8(source->id);
        if (item == nullptr) {
          // A frame file without its display name is reported as such.
          if (module.name == kFrame && id == "IDS_LANGUAGE_NAME") continue;
          Add(Shipped(code) ? Severity::kError : Severity::kWarning, "missing-id", file,
              "missing: the service answers an empty text (English: " + Shortened(source->text) +
                  ")")
              .id = id;
          continue;
        }
        if (item->text.empty()) {
          if (!source->text.empty()) {
            Add(Severity::kWarning, "empty-text", file,
                "the text is empty (English: " + Shortened(source->text) + ")", item->line,
                item->column)
                .id = id;
          }
        } else {
          ++cell.translated;
        }
        if (code == kEnglish || item->text.empty()) continue;
        const std::vector<std::string> differences =
            PlaceholderDifferences(source->text, item->text);
        if (!differences.empty()) {
          Add(Severity::kWarning, "placeholders", file,
              "placeholders differ from the English text: " + Joined(differences, "; "), item->line,
              item->column)
              .id = id;
        }
      }
      if (code != kEnglish) {
        for (const auto& [id, index] : file->table) {
          if (!VariantOf(Utf8(id)).first.empty() || english->Find(id) != nullptr) continue;
          const Item& item = file->items[index];
          Add(Severity::kWarning, "extra-id", file,
              "only in this translation: the English file does not have it", item.line, item.column)
              .id = Utf8(id);
        }
      }
      cell.percent = plain.empty() ? 100 : static_cast<int>(cell.translated * 100 / plain.size());
      cell.state =
          cell.translated == plain.size() ? Coverage::State::kComplete : Coverage::State::kPartial;
    }
  }

  void Customisations(const Module& module) {
    const LanguageFile* english = module.Find(kEnglish);
    for (const LanguageFile& file : module.files) {
      if (!file.usable) continue;
      std::map<std::string, Customisation> found;
      for (const auto& [wideId, index] : file.table) {
        const std::string id = Utf8(wideId);
        const auto [name, plainId] = VariantOf(id);
        if (name.empty()) continue;
        Customisation& entry = found[name];
        entry.name = name;
        entry.module = module.name;
        entry.language = file.code;
        const Item& variant = file.items[index];
        const WString plainWide = Wide(plainId);
        const Item* plain = file.Find(plainWide);
        if (plain != nullptr) {
          entry.hides.push_back(plainId);
        } else {
          entry.withoutPlain.push_back(id);
          const bool inEnglish = english != nullptr && english->usable &&
                                 english->Find(plainWide) != nullptr && &file != english;
          if (!inEnglish) {  // otherwise the plain id is reported missing already
            Add(Severity::kWarning, "variant-without-plain", &file,
                "no plain id " + plainId + ": outside the customisation " + Quoted(name) +
                    " the service answers an empty text for it",
                variant.line, variant.column)
                .id = id;
          }
        }
        if (variant.text.empty()) {
          entry.empty.push_back(id);
          Add(Severity::kWarning, "empty-variant", &file,
              "empty: under the customisation " + Quoted(name) + " it hides " +
                  (plain != nullptr ? "the text " + Shortened(plain->text) : "the plain id") +
                  " with an empty one",
              variant.line, variant.column)
              .id = id;
        }
      }
      for (auto& [name, entry] : found) report_.customisations.push_back(std::move(entry));
    }
  }

  void FrameFindings() {
    const Module* frame = tree_.Find(kFrame);
    if (frame == nullptr) return;
    std::map<std::string, std::vector<const LanguageFile*>> byName;
    for (const LanguageFile& file : frame->files) {
      if (!file.usable || !file.exactName || file.code.empty()) continue;
      const Item* name = file.Find(LM_TEXT("IDS_LANGUAGE_NAME"));
      if (name == nullptr || name->text.empty()) {
        Add(Shipped(file.code) ? Severity::kError : Severity::kWarning, "no-display-name", &file,
            std::string(name == nullptr ? "no" : "an empty") +
                " IDS_LANGUAGE_NAME: the language list leaves " + file.code + " out")
            .id = "IDS_LANGUAGE_NAME";
      } else if (Shipped(file.code)) {
        byName[Utf8(name->text)].push_back(&file);
      }
      for (const char* id : kCaptionIds) {
        const Item* caption = file.Find(Wide(id));
        if (caption != nullptr && caption->text.size() > kMaxCaption) {
          Add(Severity::kWarning, "long-caption", &file,
              "the button caption has " + std::to_string(caption->text.size()) +
                  " characters; the message box holds " + std::to_string(kMaxCaption),
              caption->line, caption->column)
              .id = id;
        }
      }
      if (const Item* layout = file.Find(LM_TEXT("IDS_LAYOUT_STYLE"))) {
        std::string value = Utf8(FoldCase(layout->text));
        const auto first = value.find_first_not_of(" \t\r\n");
        const auto last = value.find_last_not_of(" \t\r\n");
        value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        if (value == "rtl" && layout->text != LM_TEXT("RTL")) {
          Add(Severity::kWarning, "layout-style", &file,
              Shortened(layout->text) + " is not exactly \"RTL\": the service lays " + file.code +
                  " out left to right",
              layout->line, layout->column)
              .id = "IDS_LAYOUT_STYLE";
        }
      }
    }
    for (const auto& [name, files] : byName) {
      if (files.size() < 2) continue;
      const LanguageFile* winner = files.back();  // the search returns it last
      for (const LanguageFile* file : files) {
        if (file == winner) continue;
        Add(Severity::kWarning, "shared-display-name", file,
            "the display name " + Quoted(name) + " is also " + winner->fileName +
                "'s: the list offers it once, as " + winner->code + ", so " + file->code +
                " cannot be chosen")
            .id = "IDS_LANGUAGE_NAME";
      }
    }
  }

  void Paths() {
    auto outside = [&](const std::string& text) {
      return FirstOutsideCodePage(Wide(text), options_.codePage);
    };
    auto describe = [&](char32_t c) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      return std::string(code) + " is not in the ANSI code page " +
             std::to_string(options_.codePage) + ": the Windows build cannot open files here";
    };
    if (const auto c = outside(tree_.root)) {
      Finding& finding = Add(Severity::kError, "path-code-page", nullptr, describe(*c));
      finding.file = tree_.root;
      return;
    }
    for (const Module& module : tree_.modules) {
      if (const auto c = outside(module.name)) {
        Finding& finding = Add(Severity::kError, "path-code-page", nullptr, describe(*c));
        finding.module = module.name;
        finding.file = "Plugins/" + module.name + "/";
        continue;
      }
      for (const LanguageFile& file : module.files) {
        if (const auto c = outside(file.fileName)) {
          Add(Severity::kError, "path-code-page", &file, describe(*c));
        }
      }
    }
  }

  const Tree& tree_;
  Report& report_;
  const CheckOptions& options_;
  std::set<std::string> shipped_;
  std::set<std::string> frameCodes_;
  std::set<std::string> customisations_;
};

}  // namespace

std::set<std::string> CustomisationNames(const Tree& tree, const Explanation& explanation,
                                         const std::string& customize) {
  // Those the configuration and the command line name, and the lower-case suffixes of ids (ids
  // themselves are written in capitals).
  std::set<std::string> names;
  for (const std::string& name : explanation.customizeNames) {
    if (!name.empty()) names.insert(name);
  }
  if (!customize.empty()) names.insert(customize);
  for (const Module& module : tree.modules) {
    for (const LanguageFile& file : module.files) {
      for (const Item& item : file.items) {
        const std::string id = Utf8(item.id);
        const auto last = id.rfind('_');
        if (last == std::string::npos || last == 0 || last + 1 == id.size()) continue;
        const std::string suffix = id.substr(last + 1);
        if (std::any_of(suffix.begin(), suffix.end(), [](char c) {
              return !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9');
            })) {
          names.insert(suffix);
        }
      }
    }
  }
  return names;
}

std::pair<std::string, std::string> VariantOf(const std::string& id,
                                              const std::set<std::string>& names) {
  for (const std::string& name : names) {
    const std::string suffix = "_" + name;
    if (id.size() > suffix.size() && id.ends_with(suffix)) {
      return {name, id.substr(0, id.size() - suffix.size())};
    }
  }
  return {};
}

Report Check(const Tree& tree, Explanation explanation, std::vector<Finding> findings,
             const CheckOptions& options) {
  Report report;
  report.root = tree.root;
  report.explanation = std::move(explanation);
  report.findings = std::move(findings);
  if (!report.explanation->traceMatchesService) {
    Finding finding;
    finding.severity = Severity::kError;
    finding.kind = "internal";
    finding.message = "langcheck's replay of the configuration differs from the service's own";
    report.findings.push_back(std::move(finding));
  }
  Checker(tree, report, options).Run();
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
                   });
  return report;
}

}  // namespace langcheck
