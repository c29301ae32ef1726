// text.h: conversion between wide (UTF-16) strings and narrow text in a code page.
//
// Code page 0 is the system's ANSI code page (UTF-8 on POSIX), 65001 is UTF-8. Invalid input is
// replaced the way Windows replaces it, never rejected. A failed conversion gives an empty
// string; exhausted memory is thrown (std::bad_alloc), so that a caller never takes an empty
// result for the text.
#ifndef LOCALEMGR_SUPPORT_TEXT_H
#define LOCALEMGR_SUPPORT_TEXT_H

#include <string>

#include "platform/wstring.h"

namespace lm {

// Narrow NUL-terminated text (null counts as empty) to a wide string.
WString ToWide(const char* text, unsigned codePage);
inline WString ToWide(const std::string& text, unsigned codePage) {
  return ToWide(text.c_str(), codePage);
}

// Wide NUL-terminated text (null counts as empty) to narrow text.
std::string ToNarrow(const LMChar* text, unsigned codePage);
inline std::string ToNarrow(const WString& text, unsigned codePage) {
  return ToNarrow(text.c_str(), codePage);
}

}  // namespace lm

#endif  // LOCALEMGR_SUPPORT_TEXT_H
