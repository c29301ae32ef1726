// A host's C and C++ source as langcheck --sources reads it, whatever the bytes: the tokenizer
// and the call finder answer (no crash, no undefined behaviour, no time beyond the tokens'
// count); tokens come in the order of the text, each call sits on a token of its name, the
// answer is the same the second time, and a line feed added at the end changes no token (but
// the text of a raw string left open there, or a backslash that it would continue).
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "tools/langcheck/source_calls.h"
#include "tools/langcheck/source_tokens.h"

namespace {

// The same tokens, but that a raw string left open at the end holds whatever follows.
bool SameTokens(const langcheck::SourceTokens& a, const langcheck::SourceTokens& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool openAtTheEnd =
        i + 1 == a.size() && a[i].kind == langcheck::SourceToken::Kind::kString;
    const auto placeA = a.PlaceOf(a[i]);
    const auto placeB = b.PlaceOf(b[i]);
    if (a[i].kind != b[i].kind || (a.Value(a[i]) != b.Value(b[i]) && !openAtTheEnd) ||
        placeA.line != placeB.line || placeA.column != placeB.column) {
      return false;
    }
  }
  return true;
}

bool SameCalls(const std::vector<langcheck::LookupCall>& a,
               const std::vector<langcheck::LookupCall>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].function != b[i].function || a[i].line != b[i].line || a[i].column != b[i].column ||
        a[i].id.state != b[i].id.state || a[i].id.value != b[i].id.value ||
        a[i].module.state != b[i].module.state || a[i].module.value != b[i].module.value ||
        a[i].file.state != b[i].file.state || a[i].unknownHandle != b[i].unknownHandle) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const langcheck::SourceTokens tokens = langcheck::TokenizeSource(std::string(source));
  int lines = 1;
  for (const char c : source) lines += c == '\n' ? 1 : 0;
  // Places asked in order, as the call finder asks them.
  std::vector<langcheck::SourceTokens::Place> places;
  for (std::size_t i = 0; i < tokens.size(); ++i) places.push_back(tokens.PlaceOf(tokens[i]));
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const langcheck::SourceTokens::Place place = places[i];
    lmfuzz::Check(place.line >= 1 && place.line <= lines && place.column >= 1,
                  "a token's place is in the text");
    lmfuzz::Check(tokens.Text(tokens[i]).size() == tokens[i].size && tokens[i].size > 0,
                  "a token is a part of the text");
    if (i > 0) {
      const langcheck::SourceTokens::Place before = places[i - 1];
      lmfuzz::Check(tokens[i - 1].begin + tokens[i - 1].size <= tokens[i].begin,
                    "the tokens do not overlap");
      lmfuzz::Check(
          before.line < place.line || (before.line == place.line && before.column < place.column),
          "the tokens come in the order of the text");
      lmfuzz::Check(tokens[i - 1].kind != langcheck::SourceToken::Kind::kOther ||
                        tokens[i].kind != langcheck::SourceToken::Kind::kOther,
                    "runs of tokens no lookup turns on are one token");
    }
  }
  // A backslash at the very end would continue onto the line feed.
  if (!source.ends_with('\\') && !source.ends_with("\\\r")) {
    lmfuzz::Check(SameTokens(tokens, langcheck::TokenizeSource(std::string(source) + "\n")),
                  "a line feed at the end changes no token");
  }

  std::vector<langcheck::LookupKeyword> keywords = langcheck::BuiltInKeywords();
  keywords.push_back(*langcheck::ParseKeyword("Text:2,1"));
  const std::vector<langcheck::LookupCall> calls = langcheck::FindLookupCalls(tokens, keywords);
  std::size_t at = 0;
  for (const langcheck::LookupCall& call : calls) {
    while (at < tokens.size() &&
           (places[at].line != call.line || places[at].column != call.column)) {
      ++at;
    }
    lmfuzz::Check(at < tokens.size(), "the calls come in order, each at a token");
    lmfuzz::Check(tokens[at].kind == langcheck::SourceToken::Kind::kIdentifier &&
                      tokens.Text(tokens[at]) == call.function,
                  "a call sits on its function's name");
    lmfuzz::Check(
        call.id.state == langcheck::LookupArgument::State::kLiteral || call.id.value.empty(),
        "only a literal has a value");
  }
  lmfuzz::Check(SameCalls(calls, langcheck::FindLookupCalls(tokens, keywords)),
                "the same tokens give the same calls");
  return 0;
}
