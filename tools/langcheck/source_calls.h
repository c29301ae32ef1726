// source_calls.h: the string lookups a host's C and C++ code makes, read from its tokens.
//
// A lookup is a call of a lookup function: the service's GetString(id, module, file), the host
// layer's LocaleService::String(id, module), StringFromFile(id, file), Get(id, module) and
// Plural(id, n, module), Get(id), Format(id, args), Plural(id, n) and ChoosePlural(id, n) on a
// module handle (locale.Module("Editor").Get(...), or a variable given such a handle), and the
// host's own wrappers given as keywords (NAME:ID_ARG[,MODULE_ARG], arguments counted from 1, as
// xgettext's --keyword). The host layer's names count only as member calls (after '.' or '->');
// a name after a type (a declaration or definition) is no call.
//
// An argument is a literal when it is string literals (adjacent ones joined), perhaps wrapped
// in calls of one argument (LM_TEXT("..."), FromUtf8("..."), std::wstring(L"...")); nullptr,
// NULL and 0 are the null text.
#ifndef LOCALEMGR_TOOLS_LANGCHECK_SOURCE_CALLS_H
#define LOCALEMGR_TOOLS_LANGCHECK_SOURCE_CALLS_H

#include <optional>
#include <string>
#include <vector>

#include "source_tokens.h"

namespace langcheck {

struct LookupKeyword {
  std::string name;
  int idArg = 1;              // from 1
  int moduleArg = 0;          // 0: none
  int fileArg = 0;            // 0: none; a language file's name, whose module it is
  bool memberOnly = false;    // only after '.' or '->'
  bool moduleHandle = false;  // the module is the receiver's (Get on Module(...))
  int arguments = 0;          // the call's argument count; 0: any
};

// The lookup functions the host layer and the service's interface have.
std::vector<LookupKeyword> BuiltInKeywords();
// A --keyword value NAME:ID_ARG[,MODULE_ARG]; nothing when it is malformed.
std::optional<LookupKeyword> ParseKeyword(const std::string& value);

// One argument's reading.
struct LookupArgument {
  enum class State { kAbsent, kLiteral, kNull, kExpression };
  State state = State::kAbsent;
  std::string value;  // the literal's
};

struct LookupCall {
  std::string function;
  int line = 0;
  int column = 0;
  LookupArgument id;
  LookupArgument module;  // for a module handle: Module(...)'s argument
  LookupArgument file;
  bool unknownHandle = false;  // Get on a receiver not known as a module handle
};

std::vector<LookupCall> FindLookupCalls(const SourceTokens& tokens,
                                        const std::vector<LookupKeyword>& keywords);

}  // namespace langcheck

#endif  // LOCALEMGR_TOOLS_LANGCHECK_SOURCE_CALLS_H
