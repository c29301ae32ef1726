// The C and C++ tokenizer under the source check: what is a token, what a token's value and
// position are, and what is no token at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/langcheck/source_calls.h"
#include "tools/langcheck/source_tokens.h"

namespace {

using langcheck::SourceToken;

// The tokens as "kind:text@line:column", kind one letter (i n s c p o).
std::vector<std::string> Shown(const std::string& source) {
  std::vector<std::string> out;
  // The tokens alone carry neither text nor position here: Value and PlaceOf are asked of the
  // SourceTokens object, so it stays alive for the whole loop.
  const langcheck::SourceTokens tokens = langcheck::TokenizeSource(source);
  for (const SourceToken& t : tokens.tokens()) {
    // The letter is picked by the numeric value of the kind, so the string has to follow the order
    // of the enumerators: value 2 gives 's', a string literal. Reordering the kinds would change
    // every expected list below, and a seventh kind would pick the terminating null.
    const char kind = "inscpo"[static_cast<int>(t.kind)];
    const langcheck::SourceTokens::Place place = tokens.PlaceOf(t);
    out.push_back(std::string(1, kind) + ":" + tokens.Value(t) + "@" + std::to_string(place.line) +
                  ":" + std::to_string(place.column));
  }
  return out;
}

// Each row pins text and place together. A literal's place is that of its prefix: in `L"a" u"b"`
// the second starts at column 6, on the u, not on the quote. Lines are counted as they stand in
// the file, before continued ones are joined, so the string after `ab\` and `cd ` is at 2:4
// although abcd is one name at 1:1. Runs that cannot matter to a lookup collapse into one 'o'
// token, but a lone argument keeps its kind: `x(1 + 2, 0)` gives o, a comma, then n.
TEST(SourceTokens, ReadAsTheCompilerReads) {
  const struct {
    const char* what;
    std::string source;
    std::vector<std::string> tokens;
  } cases[] = {
      {"prefixes",
       "L\"a\" u\"b\" U\"c\" u8\"d\" LM_TEXT(\"e\")",
       {"s:a@1:1", "s:b@1:6", "s:c@1:11", "s:d@1:16", "i:LM_TEXT@1:22", "p:(@1:29", "s:e@1:30",
        "p:)@1:33"}},
      {"escapes", R"("\"\\\n\x41\101\u00e9")", {"s:\"\\\nAAé@1:1"}},
      {"raw strings keep everything", "R\"x(a\")\" // b)x\" c", {"s:a\")\" // b@1:1", "i:c@1:18"}},
      {"raw strings over lines", "u8R\"(a\nb)\" c", {"s:a\nb@1:1", "i:c@2:5"}},
      {"no raw string without its '('",
       "R\"a b\" (c)",
       {"i:R@1:1", "s:a b@1:2", "p:(@1:8", "i:c@1:9", "p:)@1:10"}},
      {"comments", "a // b \"c\n/* d\n e */ f", {"i:a@1:1", "i:f@3:7"}},
      {"a comment marker in a literal", "\"// no\" x", {"s:// no@1:1", "i:x@1:9"}},
      {"character literals",
       "f('\"', '\\'', L'x') y",
       {"i:f@1:1", "p:(@1:2", "c:\"@1:3", "p:,@1:6", "c:'@1:8", "p:,@1:12", "c:x@1:14", "p:)@1:18",
        "i:y@1:20"}},
      {"digit separators",
       "f(1'000, 'a')",
       {"i:f@1:1", "p:(@1:2", "n:1'000@1:3", "p:,@1:8", "c:a@1:10", "p:)@1:13"}},
      {"of names in a row, the last two",
       "const unsigned long long GetString(",
       {"o:const unsigned long@1:1", "i:long@1:21", "i:GetString@1:26", "p:(@1:35"}},
      {"what no lookup turns on is one token",
       "int t[] = {0x1, 2, 'c', -3 + 4}; x(1 + 2, 0);",
       {"i:int@1:1", "i:t@1:5", "p:[@1:6", "p:]@1:7", "p:=@1:9", "p:{@1:11",
        "o:0x1, 2, 'c', -3 + 4@1:12", "p:}@1:31", "p:;@1:32", "i:x@1:34", "p:(@1:35",
        "o:1 + 2@1:36", "p:,@1:41", "n:0@1:43", "p:)@1:44", "p:;@1:45"}},
      {"continued lines", "ab\\\ncd \"e\\\nf\"", {"i:abcd@1:1", "s:ef@2:4"}},
      {"directives, continued, with comments",
       "#define X(a) Get(a, \\\n  \"y\")\n  # include \"z.h\"\n#if 0 /* a\nb */ q\nw",
       {"i:w@6:1"}},
      {"'#' inside a line", "a # b", {"i:a@1:1", "p:#@1:3", "i:b@1:5"}},
      {"member access and scope",
       "a->b::c.d",
       {"i:a@1:1", "p:->@1:2", "i:b@1:4", "p:::@1:5", "i:c@1:7", "p:.@1:8", "i:d@1:9"}},
      {"unterminated literal and comment", "\"abc\nd /* e", {"s:abc@1:1", "i:d@2:1"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.source), c.tokens) << c.what;
  }
}

TEST(SourceTokens, LookupCallsAndTheirArguments) {
  using State = langcheck::LookupArgument::State;
  // The value is filled for a literal only, so the state has to be compared as well: NULL and
  // `Module()` both leave it empty, but one is kNull and the other kExpression. In the two handle
  // rows Get names no module itself; "M" comes from the Module call that h was made from.
  const struct {
    const char* what;
    std::string source;
    State id;
    std::string idValue;
    State module;
    std::string moduleValue;
  } cases[] = {
      {"joined literals", "s->GetString(L\"IDS_\" L\"A\", L\"M\", nullptr);", State::kLiteral,
       "IDS_A", State::kLiteral, "M"},
      {"wrappers", "x.String(std::wstring(LM_TEXT(\"IDS_A\")), FromUtf8((\"M\")));",
       State::kLiteral, "IDS_A", State::kLiteral, "M"},
      {"null module", "GetString(LM_TEXT(\"IDS_A\"), NULL, f);", State::kLiteral, "IDS_A",
       State::kNull, ""},
      {"expressions", "x.String(prefix + L\"A\", Module());", State::kExpression, "",
       State::kExpression, ""},
      {"handle by brace", "Handle h{x.Module(\"M\")}; h->Get(\"IDS_A\");", State::kLiteral, "IDS_A",
       State::kLiteral, "M"},
      {"handle from a chain", "auto h = app.locale().Module(u8\"M\"); h.Get(\"IDS_A\");",
       State::kLiteral, "IDS_A", State::kLiteral, "M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The token stream is a temporary that ends with this statement, so nothing read from the
    // calls afterwards may point into it.
    const auto calls = langcheck::FindLookupCalls(langcheck::TokenizeSource(c.source),
                                                  langcheck::BuiltInKeywords());
    // An assertion, not an expectation, because calls[0] is read next. It ends the whole test, so
    // later rows do not run; the trace above names the row that stopped it.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id.state, c.id);
    EXPECT_EQ(calls[0].id.value, c.idValue);
    EXPECT_EQ(calls[0].module.state, c.module);
    EXPECT_EQ(calls[0].module.value, c.moduleValue);
  }
  // No calls: declarations, definitions, non-member String, Get on anything else with no
  // literal.
  for (const std::string source :
       {"const LMChar* GetString(const LMChar* id) override;", "Text Svc::GetString(a, b, c) {}",
        "String(\"IDS_A\", \"M\");", "x.Get(i);", "std::vector<int> GetString(int);"}) {
    // A bare String is no lookup even with two literals, whereas a bare GetString is one in the
    // null module row above; the rows here with GetString are told apart by what surrounds the
    // name.
    EXPECT_TRUE(
        langcheck::FindLookupCalls(langcheck::TokenizeSource(source), langcheck::BuiltInKeywords())
            .empty())
        << source;
  }
}

// Nested and unclosed calls, as a generated or half-written file has them by the thousand: each
// call is found once, with the arguments its own brackets hold.
TEST(SourceTokens, NestedAndUnclosedCalls) {
  const auto find = [](const std::string& source) {
    return langcheck::FindLookupCalls(langcheck::TokenizeSource(source),
                                      langcheck::BuiltInKeywords());
  };
  std::string nested = "\"IDS_A\"";
  // Each round makes the text so far the id argument of a new outer call, so the literal ends up
  // 500 brackets deep.
  for (int k = 0; k < 500; ++k) nested = "GetString(" + nested + ", L\"M\", nullptr)";
  const auto calls = find(nested + ";");
  ASSERT_EQ(calls.size(), 500u);
  // Calls come in the order they start in the source, so the innermost is last and the only one
  // whose id is a literal. The outermost has a call as its id, yet its module is still "M": the
  // commas inside the nested call must not split the outer arguments.
  EXPECT_EQ(calls.back().id.value, "IDS_A");
  EXPECT_EQ(calls.back().module.value, "M");
  EXPECT_EQ(calls.front().id.state, langcheck::LookupArgument::State::kExpression);
  EXPECT_EQ(calls.front().module.value, "M");

  std::string open;
  for (int k = 0; k < 500; ++k) open += "GetString(\"IDS_B\", \n";
  const auto unclosed = find(open);
  ASSERT_EQ(unclosed.size(), 500u);
  EXPECT_EQ(unclosed[0].id.value, "IDS_B");
  EXPECT_EQ(unclosed[0].module.state, langcheck::LookupArgument::State::kExpression);
  EXPECT_EQ(unclosed[499].line, 500);
}

// Every construct cut at every byte, as an editor's half-written file would end: each prefix
// reads without a fault (the sanitizer build watches the reads), with tokens in order.
TEST(SourceTokens, EveryPrefixOfEveryConstruct) {
  const std::string source =
      "#define A(x) \\\n f(x) /* c */\n"
      "auto h = a.Module(u8\"M\"); h->Get(LM_TEXT(\"IDS_\" \"A\"));\n"
      "s->GetString(L\"\\x41\\u00e9\\101\\\n\", R\"d(raw)\" )d\", nullptr); // e\n"
      "x.String(U'\\'', 1'000, .5e+3); /* open";
  // The bound is inclusive, so the empty text and the whole one are both read.
  for (std::size_t size = 0; size <= source.size(); ++size) {
    // The prefix is a copy that is gone after this statement, so the tokens must keep whatever
    // PlaceOf and FindLookupCalls read later. Being a copy, it also has no further source behind
    // the cut for a stray read to land on.
    const langcheck::SourceTokens tokens = langcheck::TokenizeSource(source.substr(0, size));
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const auto before = tokens.PlaceOf(tokens[i - 1]);
      const auto place = tokens.PlaceOf(tokens[i]);
      // Strictly before: two tokens at the same place fail too.
      const bool ordered =
          before.line < place.line || (before.line == place.line && before.column < place.column);
      ASSERT_TRUE(ordered) << "prefix of " << size << " bytes, token " << i;
    }
    // The result is dropped on purpose; what counts is that the search gets through a stream that
    // may stop inside a call.
    langcheck::FindLookupCalls(tokens, langcheck::BuiltInKeywords());
  }
  // The whole text: the three lookups, the macro's body none of them.
  EXPECT_EQ(
      langcheck::FindLookupCalls(langcheck::TokenizeSource(source), langcheck::BuiltInKeywords())
          .size(),
      3u);
}

}  // namespace
