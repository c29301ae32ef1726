/*
 * Turns source text into a flat list of tokens. Splice first removes line continuations and
 * records the line and column of each byte it keeps; the Lexer then works on the spliced text, and
 * Push uses those records to give a token its place in the source. Run skips blanks, comments and
 * directives and leaves the rest to Token, which picks a reader by the first characters. The
 * readers share the position `at_` and leave it just past what they took, which is where Run goes
 * on.
 */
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

// The source with its line continuations spliced out, and where each remaining byte stood.
struct Spliced {
  std::string text;
  std::vector<int> lines;
  std::vector<int> columns;
};

Spliced Splice(std::string_view source) {
  Spliced out;
  out.text.reserve(source.size());
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\\') {
      std::size_t next = i + 1;
      // The '\r' is passed only if '\n' follows; otherwise `i` has not moved and the backslash is
      // kept as text.
      if (next < source.size() && source[next] == '\r') ++next;
      if (next < source.size() && source[next] == '\n') {
        i = next;
        ++line;
        column = 1;
        continue;
      }
    }
    out.text += c;
    out.lines.push_back(line);
    out.columns.push_back(column);
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return out;
}

class Lexer {
 public:
  // `text_` is a view into `s_.text`, so `s_` must stay declared before it: members are
  // initialized in declaration order.
  explicit Lexer(std::string_view source) : s_(Splice(source)), text_(s_.text) {}

  std::vector<SourceToken> Run() {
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
        // `lineStart` is left as it is, so a '#' after a comment at the start of a line still
        // begins a directive.
        SkipBlockComment();
      } else if (c == '#' && lineStart) {
        SkipDirective();
      } else {
        lineStart = false;
        Token();
      }
    }
    return std::move(tokens_);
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
        // Read as a literal so that the `//` in `#define P "a//b"` is not taken for a comment; the
        // text itself is not needed.
        std::string ignored;
        Quoted(text_[at_], ignored);
      } else {
        ++at_;
      }
    }
  }

  void Push(Kind kind, std::size_t start, std::string text) {
    SourceToken token;
    token.kind = kind;
    token.text = std::move(text);
    token.line = s_.lines[start];
    token.column = s_.columns[start];
    tokens_.push_back(std::move(token));
  }

  void Token() {
    const std::size_t start = at_;
    const char c = text_[at_];
    if (IsIdentifierStart(c)) return IdentifierOrLiteral(start);
    // The '.' of `.5` must go to Number here; as punctuation it would look like a member access to
    // the call finder.
    if (IsDigit(c) || (c == '.' && IsDigit(At(at_ + 1)))) return Number(start);
    if (c == '"' || c == '\'') {
      std::string value;
      Quoted(c, value);
      return Push(c == '"' ? Kind::kString : Kind::kCharacter, start, std::move(value));
    }
    // Pairs are tried before single characters, so `->` and `::` arrive whole, as the call finder
    // tests for them. A pair not listed is split: `>>` gives two '>' tokens.
    for (const std::string_view op : {"->", "::", "&&", "||", "==", "!=", "<=", ">="}) {
      if (StartsWith(op)) {
        at_ += op.size();
        return Push(Kind::kPunctuation, start, std::string(op));
      }
    }
    ++at_;
    Push(Kind::kPunctuation, start, std::string(1, c));
  }

  void IdentifierOrLiteral(std::size_t start) {
    while (at_ < text_.size() && IsIdentifierPart(text_[at_])) ++at_;
    const std::string_view word = text_.substr(start, at_ - start);
    const char next = At(at_);
    const bool prefix = word == "L" || word == "u" || word == "U" || word == "u8";
    const bool rawPrefix =
        word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
    // When the quote opens no raw string, the word is pushed below as an identifier and Run reads
    // the quote next as a plain literal.
    if (next == '"' && rawPrefix && IsRawStringStart()) {
      std::string value;
      RawString(value);
      return Push(Kind::kString, start, std::move(value));
    }
    if ((next == '"' || next == '\'') && prefix) {
      std::string value;
      Quoted(next, value);
      return Push(next == '"' ? Kind::kString : Kind::kCharacter, start, std::move(value));
    }
    Push(Kind::kIdentifier, start, std::string(word));
  }

  // A pp-number: digits, letters, '.', digit separators, and signs after an exponent.
  void Number(std::size_t start) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      const char before = text_[at_ - 1];
      // A sign belongs to the number only after an exponent letter: `1e+5` is one token, `1+5`
      // three.
      if ((c == '+' || c == '-') &&
          (before == 'e' || before == 'E' || before == 'p' || before == 'P')) {
        ++at_;
      } else if (c == '\'' && IsIdentifierPart(At(at_ + 1))) {
        // Takes the separator with the character after it; otherwise the quote in `1'000` would
        // open a character literal.
        at_ += 2;
      } else if (IsIdentifierPart(c) || c == '.') {
        ++at_;
      } else {
        break;
      }
    }
    Push(Kind::kNumber, start, std::string(text_.substr(start, at_ - start)));
  }

  // A literal between `quote`s from at_ (on the opening quote), escapes decoded into `value`.
  void Quoted(char quote, std::string& value) {
    ++at_;
    // An unescaped line break ends the literal but is not consumed, since Run needs it to set
    // `lineStart`.
    while (at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n') {
      // Escape takes the backslash and what follows together, so `\"` does not end the literal. A
      // backslash that is the last byte of the text is kept as it is.
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) {
        Escape(value);
      } else {
        value += text_[at_++];
      }
    }
    if (At(at_) == quote) ++at_;
  }

  // One escape sequence from at_ (on the backslash).
  void Escape(std::string& value) {
    const char c = text_[++at_];
    ++at_;
    switch (c) {
      case 'n':
        value += '\n';
        return;
      case 't':
        value += '\t';
        return;
      case 'r':
        value += '\r';
        return;
      case 'a':
        value += '\a';
        return;
      case 'b':
        value += '\b';
        return;
      case 'f':
        value += '\f';
        return;
      case 'v':
        value += '\v';
        return;
      case 'x':
        // The number is taken as a code point, not as a raw byte: `\xE9` adds the two UTF-8 bytes
        // C3 A9.
        return AppendUtf8(value, Digits(16, 8));
      case 'u':
        return AppendUtf8(value, Digits(16, 4));
      case 'U':
        return AppendUtf8(value, Digits(16, 8));
      default:
        break;
    }
    if (c >= '0' && c <= '7') {
      // Steps back because the first digit is part of the number: `\101` is read as 1, 8, 65,
      // which is 'A'.
      --at_;
      return AppendUtf8(value, Digits(8, 3));
    }
    value += c;  // \\ \" \' \? and unknown escapes: the character itself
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
  void RawString(std::string& value) {
    // Relies on IsRawStringStart having found the '('; `open` is not checked here.
    const std::size_t open = text_.find('(', at_ + 1);
    // The delimiter is part of the closing mark: for `R"x(a)b)x"` it is `)x"`, so the ')' after
    // `a` is text and the value is `a)b`. Unlike Quoted, this runs on over line breaks.
    const std::string close = ")" + std::string(text_.substr(at_ + 1, open - at_ - 1)) + "\"";
    const std::size_t end = text_.find(close, open + 1);
    const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
    value.assign(text_.substr(open + 1, stop - open - 1));
    at_ = end == std::string_view::npos ? text_.size() : end + close.size();
  }

  Spliced s_;
  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<SourceToken> tokens_;
};

}  // namespace

// The tokens own their text, so `source` need not outlive the call.
std::vector<SourceToken> TokenizeSource(std::string_view source) { return Lexer(source).Run(); }

}  // namespace langcheck
