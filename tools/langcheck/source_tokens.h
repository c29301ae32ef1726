// source_tokens.h: C and C++ source text as tokens, for finding the string lookups a host's code
// makes (source_calls.h).
//
// The tokenizer reads as the compiler's first phases do, not line by line: lines ending in a
// backslash continue on the next; comments (// and /* */) are skipped; preprocessor directives
// (a '#' first on a logical line, to its end) are skipped whole, so an #include's name or a
// #define's body is no call; string literals with the prefixes L, u, U and u8, raw strings
// (R"delim(...)delim", no escapes inside) and character literals are single tokens, so that a
// "//" or a quote inside one is text; numbers with digit separators (1'000) are numbers.
// Malformed text (an unterminated literal or comment) ends the token at the end of the line or
// of the text; nothing fails.
//
// The tokens are views into the source, which SourceTokens keeps (spliced in place where lines
// continue), at 12 bytes each: a literal's value is decoded when asked for, a token's line and
// column are worked out when asked for. A run of tokens no lookup can turn on (numbers,
// character literals, operators other than those of names, calls, member access and
// declarations, commas that part no call's arguments, and a name followed by two more names) is
// one token of kind kOther, so that a generated table of numbers costs one token, not two per
// entry.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_SOURCE_TOKENS_H
#define LOCALEMGR_TOOLS_LANGCHECK_SOURCE_TOKENS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace langcheck {

struct SourceToken {
  enum class Kind : std::uint8_t {
    kIdentifier,
    kNumber,
    kString,
    kCharacter,
    kPunctuation,
    kOther,  // a run of tokens no lookup turns on
  };
  std::uint32_t begin = 0;  // in the spliced source
  std::uint32_t size = 0;
  Kind kind = Kind::kPunctuation;
  bool insignificant = false;  // no lookup turns on it (the tokenizer merges such runs)
};

class SourceTokens {
 public:
  // A token's line (from 1) and column (in bytes, from 1) in the source as written.
  struct Place {
    int line = 0;
    int column = 0;
  };

  // The largest source read; a longer one is refused (TokenizeSource's caller says so).
  static constexpr std::size_t kMaxSourceBytes = 0xFFFFFFFFu;

  const std::vector<SourceToken>& tokens() const { return tokens_; }
  std::size_t size() const { return tokens_.size(); }
  const SourceToken& operator[](std::size_t i) const { return tokens_[i]; }

  // The token as written (a literal with its prefix and quotes).
  std::string_view Text(const SourceToken& token) const {
    return std::string_view(text_).substr(token.begin, token.size);
  }
  // A string or character literal's value as UTF-8, escapes decoded; another token's text.
  std::string Value(const SourceToken& token) const;
  bool Is(const SourceToken& token, SourceToken::Kind kind, std::string_view text) const {
    return token.kind == kind && Text(token) == text;
  }
  bool IsPunctuation(const SourceToken& token, std::string_view text) const {
    return Is(token, SourceToken::Kind::kPunctuation, text);
  }
  // Counted on from the last place asked, so quickest in the order of the tokens (an earlier
  // token counts from the start again); not for several threads at once.
  Place PlaceOf(const SourceToken& token) const;

 private:
  friend SourceTokens TokenizeSource(std::string source);

  std::string text_;                    // the source, line continuations spliced out
  std::vector<std::uint32_t> splices_;  // where each continuation stood in text_, in order
  std::vector<SourceToken> tokens_;
  // PlaceOf's last answer, from which the next one is counted.
  mutable std::uint32_t cursor_ = 0;
  mutable std::size_t cursorSplices_ = 0;  // splices_ before cursor_ (or at it)
  mutable int cursorLine_ = 1;
  mutable std::uint32_t cursorLineStart_ = 0;
};

// The source's tokens; the source is kept (moved in, not copied). Sources longer than
// kMaxSourceBytes must not be given.
SourceTokens TokenizeSource(std::string source);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_SOURCE_TOKENS_H
