/*
 * Turns the text of a rule file into a list of rules, and drops from a list of findings those that
 * some rule matches. Parsing goes line by line: a line is cut into words, its comment is cut off,
 * and the words after the directive fill the fields of one rule, which joins the config once its
 * whole line has been read. The first bad line ends the parse, and rules from the lines before it
 * stay in the config. One matching rule is enough to drop a finding, so the order of the rules has
 * no effect.
 */
#include "check_config.h"

#include <algorithm>

#include "tools/common/tool_support.h"
#include "tools/scan/text_util.h"

namespace langcheck {

namespace {

constexpr char kSameAsEnglish[] = "same-as-english";

// A carriage return counts as a blank because lines are split at '\n' alone; otherwise the last
// value of a line ending in CR LF would carry it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Trailing blanks move i to the end without a word, so start equals i and no empty word is
    // added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool Matches(const std::string& pattern, const std::string& value) {
  if (pattern.empty()) return true;
  // The star is special at the end alone: "_en*" matches "_en-gb", "*" matches every value, and
  // "*_PDF" is compared as it stands.
  if (pattern.back() == '*') return value.starts_with(pattern.substr(0, pattern.size() - 1));
  return pattern == value;
}

// One FIELD=VALUE word into the rule; the problem when it is not one.
std::optional<std::string> ReadField(std::string_view word, bool sameAsEnglish,
                                     CheckConfig::Rule& rule) {
  const std::size_t equals = word.find('=');
  // Refuses "id", "=x" and "id=". An empty value must not get through, since an empty field
  // matches everything. The first '=' splits, so "id=a=b" has the value "a=b".
  if (equals == std::string_view::npos || equals == 0 || equals + 1 == word.size()) {
    return "\"" + std::string(word) + "\" is not FIELD=VALUE";
  }
  const std::string_view field = word.substr(0, equals);
  std::string* target = field == "kind"       ? &rule.kind
                        : field == "module"   ? &rule.module
                        : field == "language" ? &rule.language
                        : field == "id"       ? &rule.id
                                              : nullptr;
  if (target == nullptr) {
    return "unknown field \"" + std::string(field) + "\" (kind, module, language or id)";
  }
  if (sameAsEnglish && target == &rule.kind) return "same-as-english takes no kind";
  // Values are never empty here, so a filled target means that an earlier word set it.
  if (!target->empty()) return "the field " + std::string(field) + " is given twice";
  *target = word.substr(equals + 1);
  return std::nullopt;
}

std::optional<std::string> ReadRule(std::string_view line, CheckConfig& config) {
  std::vector<std::string_view> words = Words(line);
  // A comment runs from a word that begins with '#' to the end of the line.
  const auto comment = std::find_if(words.begin(), words.end(),
                                    [](std::string_view word) { return word.starts_with('#'); });
  words.erase(comment, words.end());
  if (words.empty()) return std::nullopt;
  const bool sameAsEnglish = words[0] == kSameAsEnglish;
  if (!sameAsEnglish && words[0] != "suppress") {
    return "unknown rule \"" + std::string(words[0]) + "\" (same-as-english or suppress)";
  }
  // A bare "suppress" would leave all four fields empty and so match every finding.
  if (words.size() < 2) return std::string(words[0]) + " needs at least one FIELD=VALUE";
  CheckConfig::Rule rule;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (auto problem = ReadField(words[i], sameAsEnglish, rule)) return problem;
  }
  // Makes the directive a suppress rule of one fixed kind, so matching needs no case of its own.
  if (sameAsEnglish) rule.kind = kSameAsEnglish;
  config.rules.push_back(std::move(rule));
  return std::nullopt;
}

}  // namespace

bool CheckConfig::Suppresses(const Finding& finding) const {
  return std::any_of(rules.begin(), rules.end(), [&](const Rule& rule) {
    return Matches(rule.kind, finding.kind) && Matches(rule.module, finding.module) &&
           Matches(rule.language, finding.language) && Matches(rule.id, finding.id);
  });
}

std::optional<std::string> ParseCheckConfig(std::string_view text, const std::string& name,
                                            CheckConfig& config) {
  if (!IsValidUtf8(text)) return toolsupport::Printable(name) + ": not UTF-8 text";
  int number = 0;
  while (!text.empty()) {
    ++number;
    // Without a further '\n', find answers npos and the minimum is the rest of the text, so an
    // unterminated last line is read too.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // On an unterminated last line end + 1 is one past the size, which remove_prefix does not
    // allow.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (auto problem = ReadRule(line, config)) {
      return toolsupport::Printable(name + ":" + std::to_string(number) + ": " + *problem);
    }
  }
  return std::nullopt;
}

std::size_t ApplyCheckConfig(const CheckConfig& config, std::vector<Finding>& findings) {
  const auto kept = std::remove_if(findings.begin(), findings.end(), [&](const Finding& finding) {
    return config.Suppresses(finding);
  });
  // Counted before the erase, which invalidates these iterators.
  const auto removed = static_cast<std::size_t>(findings.end() - kept);
  findings.erase(kept, findings.end());
  return removed;
}

}  // namespace langcheck
