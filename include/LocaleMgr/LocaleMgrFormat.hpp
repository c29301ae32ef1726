// LocaleMgrFormat.hpp: puts arguments, given as strings, into the placeholders of a text.
// Header-only and independent of the library; for UTF-8 and for UTF-16 texts alike.
//
//   localemgr::Format("%d lines, %d words", {"12", "80"}).text          // "12 lines, 80 words"
//   localemgr::Format("{1} of {0}", {"Alice", "Bob"}).text              // "Bob of Alice"
//
// The forms the language files use:
//   %s %d %i %u (with a length: %ls %ld ...)  the next argument, in order
//   %1$s %2$d ...                             argument 1, 2, ... by number
//   {0} {1} ...                               argument 1, 2, ... (numbered from 0)
//   %% {{ }}                                  '%', '{', '}'
// Arguments are text: a number is put in as the caller wrote it (std::to_string, say). A '%'
// that starts no conversion ("50% done"; a blank flag, as in "50% Complete") and a '{' that
// starts no number are text. Conversions that need a number or a width to be formatted
// ("%5d", "%.2f", "%x", "{0:N2}") are not done: they stay as written and make the result
// kUnsupported.
//
// Unlike printf, the formatter never reads past its arguments and never fails silently: a
// placeholder that names an argument that was not given stays as written, and the result says
// what did not match. Each call works on its own arguments alone (no shared state), so it may
// run on any thread.
#ifndef LOCALEMGR_LOCALEMGRFORMAT_HPP
#define LOCALEMGR_LOCALEMGRFORMAT_HPP

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "LocaleMgrText.hpp"

namespace localemgr {

// What did not match, the first that applies in this order.
enum class FormatStatus {
  kOk,
  kMixedNumbering,   // plain and numbered printf conversions in one text ("%1$s %s")
  kMissingArgument,  // a placeholder names an argument that was not given
  kUnsupported,      // a conversion that needs formatting ("%5d", "%x", "{0:N2}")
  kUnusedArgument,   // an argument that no placeholder names
  kNotANumber,       // the host layer's Plural was given a number that is not one
  kMissingText,      // the host layer's Plural found no form of the message at all
};

inline const char* Describe(FormatStatus status) {
  switch (status) {
    case FormatStatus::kOk:
      return "ok";
    case FormatStatus::kMixedNumbering:
      return "plain and numbered conversions are mixed";
    case FormatStatus::kMissingArgument:
      return "a placeholder has no argument";
    case FormatStatus::kUnsupported:
      return "a placeholder needs formatting that is not done";
    case FormatStatus::kUnusedArgument:
      return "an argument is not used";
    case FormatStatus::kNotANumber:
      return "the number is not a decimal";
    case FormatStatus::kMissingText:
      return "no text answers the id";
  }
  return "unknown";
}

template <class Char>
struct FormatResult {
  std::basic_string<Char> text;  // complete even when the status is not kOk
  FormatStatus status = FormatStatus::kOk;
  bool ok() const { return status == FormatStatus::kOk; }
};

namespace format_detail {

template <class Char>
class Formatter {
 public:
  using View = std::basic_string_view<Char>;
  Formatter(View text, const View* args, std::size_t count)
      : text_(text), args_(args), used_(count, false) {}

  FormatResult<Char> Run() {
    for (std::size_t i = 0; i < text_.size();) {
      const Char c = text_[i];
      if ((c == '%' || c == '{' || c == '}') && At(i + 1) == c) {
        out_ += c;  // %% {{ }}
        i += 2;
      } else if (c == '%') {
        i = Conversion(i);
      } else if (c == '{') {
        i = Brace(i);
      } else {
        out_ += c;
        ++i;
      }
    }
    FormatResult<Char> result;
    result.text = std::move(out_);
    if (numbered_ && plain_) {
      result.status = FormatStatus::kMixedNumbering;
    } else if (missing_) {
      result.status = FormatStatus::kMissingArgument;
    } else if (unsupported_) {
      result.status = FormatStatus::kUnsupported;
    } else {
      for (const bool used : used_) {
        if (!used) result.status = FormatStatus::kUnusedArgument;
      }
    }
    return result;
  }

 private:
  static bool IsDigit(Char c) { return c >= '0' && c <= '9'; }
  static bool OneOf(Char c, const char* set) {
    for (; *set != '\0'; ++set) {
      if (c == static_cast<Char>(*set)) return true;
    }
    return false;
  }
  Char At(std::size_t i) const { return i < text_.size() ? text_[i] : Char(0); }

  // Digits at text_[j], j moved past them; capped so that no run of digits overflows.
  std::size_t Number(std::size_t& j) const {
    std::size_t n = 0;
    for (; IsDigit(At(j)); ++j) n = n > 100000 ? n : n * 10 + static_cast<std::size_t>(At(j) - '0');
    return n;
  }

  // Puts argument `number` (from 1) in place of text_[from, to); keeps that text when the
  // argument was not given.
  void Put(std::size_t number, std::size_t from, std::size_t to) {
    if (number >= 1 && number <= used_.size()) {
      used_[number - 1] = true;
      out_ += args_[number - 1];
    } else {
      missing_ = true;
      out_ += text_.substr(from, to - from);
    }
  }

  // The printf conversion at text_[i] == '%'; the index past what was read.
  std::size_t Conversion(std::size_t i) {
    std::size_t j = i + 1;
    std::size_t number = Number(j);
    if (number == 0 || At(j) != '$') {
      number = 0;
      j = i + 1;
    } else {
      ++j;
    }
    bool blank = false, formatted = false;
    for (; OneOf(At(j), " +-#0'"); ++j) {
      if (At(j) == ' ') {
        blank = true;
      } else {
        formatted = true;
      }
    }
    for (; IsDigit(At(j)) || At(j) == '*' || At(j) == '.'; ++j) formatted = true;
    while (OneOf(At(j), "hlLqjzt")) ++j;
    const Char letter = At(j);
    if (blank || !OneOf(letter, "diouxXeEfFgGaAcCsSpn")) {
      out_ += '%';  // text, as in "50% done"
      return i + 1;
    }
    if (formatted || !OneOf(letter, "diusS")) {
      unsupported_ = true;
      out_ += text_.substr(i, j + 1 - i);
      return j + 1;
    }
    if (number != 0) {
      numbered_ = true;
    } else {
      plain_ = true;
      number = ++nextPlain_;
    }
    Put(number, i, j + 1);
    return j + 1;
  }

  // The brace at text_[i] == '{'; the index past what was read.
  std::size_t Brace(std::size_t i) {
    std::size_t j = i + 1;
    const std::size_t number = Number(j);
    if (j == i + 1) {
      out_ += '{';
      return i + 1;
    }
    if (At(j) == '}') {
      Put(number + 1, i, j + 1);
      return j + 1;
    }
    if (At(j) == ',' || At(j) == ':') {
      while (j < text_.size() && text_[j] != '}' && text_[j] != '{') ++j;
      if (At(j) == '}') {
        unsupported_ = true;
        out_ += text_.substr(i, j + 1 - i);
        return j + 1;
      }
    }
    out_ += '{';
    return i + 1;
  }

  View text_;
  const View* args_;
  std::vector<bool> used_;
  std::basic_string<Char> out_;
  std::size_t nextPlain_ = 0;
  bool numbered_ = false, plain_ = false, missing_ = false, unsupported_ = false;
};

}  // namespace format_detail

inline FormatResult<char> Format(std::string_view text,
                                 std::initializer_list<std::string_view> args) {
  return format_detail::Formatter<char>(text, args.begin(), args.size()).Run();
}
inline FormatResult<char> Format(std::string_view text, const std::vector<std::string>& args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  return format_detail::Formatter<char>(text, views.data(), views.size()).Run();
}
inline FormatResult<LMChar> Format(TextView text, std::initializer_list<TextView> args) {
  return format_detail::Formatter<LMChar>(text, args.begin(), args.size()).Run();
}

}  // namespace localemgr

#endif  // LOCALEMGR_LOCALEMGRFORMAT_HPP
