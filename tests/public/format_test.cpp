// The placeholder formatter of the host layer (LocaleMgrFormat.hpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocaleMgr/LocaleMgrFormat.hpp"

namespace {

using localemgr::FormatStatus;

TEST(HostFormat, PutsArgumentsIntoEachFormAndReportsWhatDoesNotMatch) {
  const struct {
    const char* text;
    std::vector<std::string> args;
    const char* expected;
    FormatStatus status;
  } cases[] = {
      // The forms the language files use.
      {"%s of %d", {"3", "7"}, "3 of 7", FormatStatus::kOk},
      {"%i %u %ls %S %ld %lld %zu",
       {"a", "b", "c", "d", "e", "f", "g"},
       "a b c d e f g",
       FormatStatus::kOk},
      {"%2$s before %1$s", {"A", "B"}, "B before A", FormatStatus::kOk},
      {"%1$s and %1$s", {"x"}, "x and x", FormatStatus::kOk},
      {"{1} of {0}, {1}", {"A", "B"}, "B of A, B", FormatStatus::kOk},
      {"Das Dokument \"%s\"", {"a.txt"}, "Das Dokument \"a.txt\"", FormatStatus::kOk},
      {"no placeholders", {}, "no placeholders", FormatStatus::kOk},
      // An argument's own placeholders are not read again.
      {"%s", {"%s {0} %d"}, "%s {0} %d", FormatStatus::kOk},
      // Text that only looks like a placeholder.
      {"100%% done, {{0}} }}", {}, "100% done, {0} }", FormatStatus::kOk},
      {"50% Complete, 50% done, 10%", {}, "50% Complete, 50% done, 10%", FormatStatus::kOk},
      {"{x} {} { 0} {0 }, %H:%M", {}, "{x} {} { 0} {0 }, %H:%M", FormatStatus::kOk},
      {"%0$s", {}, "%0$s", FormatStatus::kOk},
      // Fewer arguments than placeholders: what has none stays as written; nothing is read
      // past the arguments.
      {"%s %s %s", {"a"}, "a %s %s", FormatStatus::kMissingArgument},
      {"%3$s, %1$s", {"a"}, "%3$s, a", FormatStatus::kMissingArgument},
      {"{0} {5}", {"a"}, "a {5}", FormatStatus::kMissingArgument},
      {"%99999999999999999999$s", {"a"}, "%99999999999999999999$s", FormatStatus::kMissingArgument},
      {"{99999999999999999999}", {"a"}, "{99999999999999999999}", FormatStatus::kMissingArgument},
      {"%d", {}, "%d", FormatStatus::kMissingArgument},
      // More arguments than placeholders.
      {"%s", {"a", "b"}, "a", FormatStatus::kUnusedArgument},
      {"{1}", {"a", "b"}, "b", FormatStatus::kUnusedArgument},
      // Plain and numbered conversions in one text, which printf cannot serve.
      {"%1$s %s", {"a", "b"}, "a a", FormatStatus::kMixedNumbering},
      // Conversions that need formatting are left alone.
      {"%5d|%-3s|%.2f|%x|{0:N2}|{0,-8}",
       {"1"},
       "%5d|%-3s|%.2f|%x|{0:N2}|{0,-8}",
       FormatStatus::kUnsupported},
      {"%s %x", {"a"}, "a %x", FormatStatus::kUnsupported},
      // Cut short at the end.
      {"%", {}, "%", FormatStatus::kOk},
      {"%1$", {}, "%1$", FormatStatus::kOk},
      {"{0", {"a"}, "{0", FormatStatus::kUnusedArgument},
      {"{0:", {"a"}, "{0:", FormatStatus::kUnusedArgument},
      {"%l", {}, "%l", FormatStatus::kOk},
  };
  for (const auto& c : cases) {
    const auto result = localemgr::Format(c.text, c.args);
    EXPECT_EQ(result.text, c.expected) << c.text;
    EXPECT_EQ(result.status, c.status) << c.text << ": " << localemgr::Describe(result.status);
    EXPECT_EQ(result.ok(), c.status == FormatStatus::kOk) << c.text;
  }
}

TEST(HostFormat, UTF16TextsFormatAsUTF8OnesDo) {
  const auto result = localemgr::Format(LM_TEXT("%2$s – {0}"), {LM_TEXT("α"), LM_TEXT("β")});
  EXPECT_EQ(result.text, localemgr::Text(LM_TEXT("β – α")));
  EXPECT_EQ(result.status, FormatStatus::kOk);
}

}  // namespace
