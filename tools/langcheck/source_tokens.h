// source_tokens.h: C and C++ source text as tokens, for finding the string lookups a host's code
// makes (source_calls.h).
//
// The tokenizer reads as the compiler's first phases do, not line by line: lines ending in a
// backslash continue on the next; comments (// and /* */) are skipped; preprocessor directives
// (a '#' first on a logical line, to its end) are skipped whole, so an #include's name or a
// #define's body is no call; string literals with the prefixes L, u, U and u8, raw strings
// (R"delim(...)delim", no escapes inside) and character literals are single tokens, so that a
// "//" or a quote inside one is text; numbers with digit separators (1'000) are numbers. A
// string token holds its value as UTF-8, escapes decoded. Malformed text (an unterminated
// literal or comment) ends the token at the end of the line or of the text; nothing fails.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_SOURCE_TOKENS_H
#define LOCALEMGR_TOOLS_LANGCHECK_SOURCE_TOKENS_H

#include <string>
#include <string_view>
#include <vector>

namespace langcheck {

struct SourceToken {
  enum class Kind { kIdentifier, kNumber, kString, kCharacter, kPunctuation };
  Kind kind = Kind::kPunctuation;
  std::string text;  // identifiers, numbers and punctuation as written; a string's value
  int line = 0;      // of the token's first character, from 1
  int column = 0;    // in bytes, from 1

  bool Is(Kind k, std::string_view t) const { return kind == k && text == t; }
  bool IsPunctuation(std::string_view t) const { return Is(Kind::kPunctuation, t); }
};

std::vector<SourceToken> TokenizeSource(std::string_view source);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_SOURCE_TOKENS_H
