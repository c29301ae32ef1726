// LocaleTypes.h: the text type shared by the library and its hosts.
//
// Every locale text that crosses the library boundary is NUL-terminated UTF-16. On Windows that
// is wchar_t; elsewhere wchar_t is 32 bits wide, so char16_t takes its place. Hosts and the
// library use the one alias below everywhere, and LM_TEXT("...") to spell literals of it.
#ifndef LOCALEMGR_LOCALETYPES_H
#define LOCALEMGR_LOCALETYPES_H

#include <cstdint>

#if defined(_WIN32)
typedef wchar_t LMChar;
#define LM_TEXT_IMPL(s) L##s
#else
typedef char16_t LMChar;
#define LM_TEXT_IMPL(s) u##s
#endif
#define LM_TEXT(s) LM_TEXT_IMPL(s)

static_assert(sizeof(LMChar) == 2, "locale texts are UTF-16 on every platform");

#endif  // LOCALEMGR_LOCALETYPES_H
