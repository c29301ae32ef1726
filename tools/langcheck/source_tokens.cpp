#include "source_tokens.h"

#include <cstdint>

#include "platform/unicode.h"

namespace langcheck {

namespace {

using Kind = SourceToken::Kind;

bool IsIdentifierStart(char c) {
  // Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one token.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         (static_cast<unsigned char>(c) & 0x80) != 0;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || IsDigit(c); }

// A universal character name's code point as UTF-8; one that names no character is U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t c) {
  const auto code = static_cast<char32_t>(c);
  lm::AppendUtf8(
      out, code > lm::kLastCodePoint || lm::IsSurrogate(code) ? lm::kReplacementCharacter : code);
}

// Splices the line continuations out of `text` in place; `splices` receives where each one
// stood in the result.
void Splice(std::string& text, std::vector<std::uint32_t>& splices) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      std::size_t next = i + 1;
      if (next < text.size() && text[next] == '\r') ++next;
      if (next < text.size() && text[next] == '\n') {
        i = next;
        splices.push_back(static_cast<std::uint32_t>(out));
        continue;
      }
    }
    text[out++] = c;
  }
  text.resize(out);
  text.shrink_to_fit();
}

// Whether a punctuation token may turn a lookup: brackets, and the operators of names, member
// access and declarations (a comma only where it parts a call's arguments, checked apart).
bool Significant(std::string_view op) {
  static constexpr std::string_view kSignificant[] = {"(",  ")", "[", "]", "{",  "}", ".", "->",
                                                      "::", "=", "*", "&", "&&", "~", ">"};
  for (const std::string_view s : kSignificant) {
    if (op == s) return true;
  }
  return false;
}

class Lexer {
 public:
  // Tokens into `out`, or with `value` the value of the one literal `text` is.
  Lexer(std::string_view text, std::vector<SourceToken>* out, std::string* value)
      : text_(text), out_(out), value_(value) {}

  void Run() {
    bool lineStart = true;  // only blanks since the last line break
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '\n') {
        lineStart = true;
        ++at_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++at_;
      } else if (StartsWith("//")) {
        SkipLineComment();
      } else if (StartsWith("/*")) {
        SkipBlockComment();
      } else if (c == '#' && lineStart && value_ == nullptr) {
        SkipDirective();
      } else {
        lineStart = false;
        Token();
        if (value_ != nullptr) return;  // the one literal
      }
    }
  }

 private:
  bool StartsWith(std::string_view what) const { return text_.substr(at_).starts_with(what); }
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  void SkipLineComment() {
    while (at_ < text_.size() && text_[at_] != '\n') ++at_;
  }
  void SkipBlockComment() {
    const std::size_t end = text_.find("*/", at_ + 2);
    at_ = end == std::string_view::npos ? text_.size() : end + 2;
  }
  // To the end of the logical line; comments and literals inside do not end it early (a
  // block comment may carry it over lines).
  void SkipDirective() {
    while (at_ < text_.size() && text_[at_] != '\n') {
      if (StartsWith("//")) return SkipLineComment();
      if (StartsWith("/*")) {
        SkipBlockComment();
      } else if (text_[at_] == '"' || text_[at_] == '\'') {
        Quoted(text_[at_]);
      } else {
        ++at_;
      }
    }
  }

  void Push(Kind kind, std::size_t start) {
    if (out_ == nullptr) return;
    const auto begin = static_cast<std::uint32_t>(start);
    const auto size = static_cast<std::uint32_t>(at_ - start);
    bool significant = kind == Kind::kIdentifier || kind == Kind::kString;
    if (kind == Kind::kPunctuation) {
      const std::string_view op = text_.substr(start, at_ - start);
      significant = Significant(op) || (op == "," && !opens_.empty() && opens_.back() == '(');
      if (op == "(" || op == "[" || op == "{") opens_.push_back(op[0]);
      if ((op == ")" || op == "]" || op == "}") && !opens_.empty()) opens_.pop_back();
    }
    std::vector<SourceToken>& out = *out_;
    if (!significant && !out.empty() && out.back().insignificant) {
      out.back().size = static_cast<std::uint32_t>(at_) - out.back().begin;
      out.back().kind = Kind::kOther;
      return;
    }
    // Of names one after another, only the last two can matter (a name, and the type or keyword
    // before it): the one before them joins what no lookup turns on.
    const std::size_t n = out.size();
    if (kind == Kind::kIdentifier && n >= 2 && out[n - 1].kind == Kind::kIdentifier &&
        out[n - 2].kind == Kind::kIdentifier) {
      if (n >= 3 && out[n - 3].insignificant) {
        out[n - 3].size = out[n - 2].begin + out[n - 2].size - out[n - 3].begin;
        out[n - 3].kind = Kind::kOther;
        out[n - 2] = out[n - 1];
        out.pop_back();
      } else {
        out[n - 2].kind = Kind::kOther;
        out[n - 2].insignificant = true;
      }
    }
    out.push_back({begin, size, kind, !significant});
  }

  void Token() {
    const std::size_t start = at_;
    const char c = text_[at_];
    if (IsIdentifierStart(c)) return IdentifierOrLiteral(start);
    if (IsDigit(c) || (c == '.' && IsDigit(At(at_ + 1)))) return Number(start);
    if (c == '"' || c == '\'') {
      Quoted(c);
      return Push(c == '"' ? Kind::kString : Kind::kCharacter, start);
    }
    for (const std::string_view op : {"->", "::", "&&", "||", "==", "!=", "<=", ">="}) {
      if (StartsWith(op)) {
        at_ += op.size();
        return Push(Kind::kPunctuation, start);
      }
    }
    ++at_;
    Push(Kind::kPunctuation, start);
  }

  void IdentifierOrLiteral(std::size_t start) {
    while (at_ < text_.size() && IsIdentifierPart(text_[at_])) ++at_;
    const std::string_view word = text_.substr(start, at_ - start);
    const char next = At(at_);
    const bool prefix = word == "L" || word == "u" || word == "U" || word == "u8";
    const bool rawPrefix =
        word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
    if (next == '"' && rawPrefix && IsRawStringStart()) {
      RawString();
      return Push(Kind::kString, start);
    }
    if ((next == '"' || next == '\'') && prefix) {
      Quoted(next);
      return Push(next == '"' ? Kind::kString : Kind::kCharacter, start);
    }
    Push(Kind::kIdentifier, start);
  }

  // A pp-number: digits, letters, '.', digit separators, and signs after an exponent.
  void Number(std::size_t start) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const char before = text_[at_ - 1];
      if ((c == '+' || c == '-') &&
          (before == 'e' || before == 'E' || before == 'p' || before == 'P')) {
        ++at_;
      } else if (c == '\'' && IsIdentifierPart(At(at_ + 1))) {
        at_ += 2;
      } else if (IsIdentifierPart(c) || c == '.') {
        ++at_;
      } else {
        break;
      }
    }
    Push(Kind::kNumber, start);
  }

  // A literal between `quote`s from at_ (on the opening quote), escapes decoded into value_.
  void Quoted(char quote) {
    ++at_;
    while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
        Escape();
      } else {
        Append(text_[at_++]);
      }
    }
    if (At(at_) == quote) ++at_;
  }

  void Append(char c) {
    if (value_ != nullptr) *value_ += c;
  }
  void AppendCode(std::uint32_t c) {
    if (value_ != nullptr) AppendUtf8(*value_, c);
  }

  // One escape sequence from at_ (on the backslash).
  void Escape() {
    const char c = text_[++at_];
    ++at_;
    switch (c) {
      case 'n':
        return Append('\n');
      case 't':
        return Append('\t');
      case 'r':
        return Append('\r');
      case 'a':
        return Append('\a');
      case 'b':
        return Append('\b');
      case 'f':
        return Append('\f');
      case 'v':
        return Append('\v');
      case 'x':
        return AppendCode(Digits(16, 8));
      case 'u':
        return AppendCode(Digits(16, 4));
      case 'U':
        return AppendCode(Digits(16, 8));
      default:
        break;
    }
    if (c >= '0' && c <= '7') {
      --at_;
      return AppendCode(Digits(8, 3));
    }
    Append(c);  // \\ \" \' \? and unknown escapes: the character itself
  }

  // Reads up to `most` digits and stops early at the first character that is none, giving 0 when
  // there are none at all. Eight hexadecimal digits are the longest request and just fill 32 bits,
  // so `n` cannot overflow; a larger `most` would break that.
  std::uint32_t Digits(int base, int most) {
    std::uint32_t n = 0;
    for (int i = 0; i < most && at_ < text_.size(); ++i) {
      const char c = text_[at_];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0 || digit >= base) break;
      n = n * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
      ++at_;
    }
    return n;
  }

  // Whether at_ (on a quote) opens a raw string: a delimiter of at most 16 characters, none a
  // blank, a backslash or a parenthesis, then '('. Otherwise the quote opens a plain literal.
  bool IsRawStringStart() const {
    // With the quote at `at_`, a delimiter of 16 characters ends at `at_ + 16`, so '(' may stand
    // at `at_ + 17` at the latest.
    for (std::size_t i = at_ + 1; i < text_.size() && i <= at_ + 17; ++i) {
      const char c = text_[i];
      if (c == '(') return true;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\\' || c == ')' || c == '"') return false;
    }
    return false;
  }

  // R"delim(...)delim" from at_ (on the quote): the text between the parentheses as it is.
  void RawString() {
    const std::size_t open = text_.find('(', at_ + 1);
    const std::string_view delimiter = text_.substr(at_ + 1, open - at_ - 1);
    std::size_t end = open + 1;
    for (;; ++end) {  // ")delim\"" without building it
      end = text_.find(')', end);
      if (end == std::string_view::npos) break;
      if (text_.substr(end + 1, delimiter.size()) == delimiter &&
          At(end + 1 + delimiter.size()) == '"') {
        break;
      }
    }
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    if (value_ != nullptr) value_->assign(text_.substr(open + 1, stop - open - 1));
    at_ = end == std::string_view::npos ? text_.size() : end + delimiter.size() + 2;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<SourceToken>* out_;
  std::string* value_;
  std::vector<char> opens_;  // the brackets open at at_, innermost last
};

}  // namespace

std::string SourceTokens::Value(const SourceToken& token) const {
  if (token.kind != Kind::kString && token.kind != Kind::kCharacter) {
    return std::string(Text(token));
  }
  std::string value;
  Lexer(Text(token), nullptr, &value).Run();
  return value;
}

SourceTokens::Place SourceTokens::PlaceOf(const SourceToken& token) const {
  if (token.begin < cursor_) {
    cursor_ = 0;
    cursorSplices_ = 0;
    cursorLine_ = 1;
    cursorLineStart_ = 0;
  }
  // A line feed ends a line; so does a continuation, whose next byte starts the next one.
  for (; cursor_ < token.begin; ++cursor_) {
    while (cursorSplices_ < splices_.size() && splices_[cursorSplices_] <= cursor_) {
      ++cursorLine_;
      cursorLineStart_ = splices_[cursorSplices_++];
    }
    if (text_[cursor_] == '\n') {
      ++cursorLine_;
      cursorLineStart_ = cursor_ + 1;
    }
  }
  while (cursorSplices_ < splices_.size() && splices_[cursorSplices_] <= cursor_) {
    ++cursorLine_;
    cursorLineStart_ = splices_[cursorSplices_++];
  }
  return {cursorLine_, static_cast<int>(token.begin - cursorLineStart_) + 1};
}

SourceTokens TokenizeSource(std::string source) {
  SourceTokens out;
  out.text_ = std::move(source);
  Splice(out.text_, out.splices_);
  Lexer(out.text_, &out.tokens_, nullptr).Run();
  out.tokens_.shrink_to_fit();
  return out;
}

}  // namespace langcheck
