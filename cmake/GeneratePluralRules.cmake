# Turns the cardinal plural rules of CLDR's plurals.xml into a C++ table for
# include/LocaleMgr/LocaleMgrPlural.hpp:
#
#   cmake -DPLURALS_XML=.../plurals.xml -DOUTPUT=.../LocaleMgrPluralRules.hpp -P this file
#
# Each rule set becomes one entry: the locales it serves, separated by blanks, and its rules as
# "category:condition;" in the file's order, the samples (from `@`) dropped. `other` has no
# condition and is left out: it is what no other rule selects. A condition is kept as CLDR writes
# it, so the table can be read against the source; a character outside the rule syntax stops the
# build, since the evaluator would not understand it.
if(NOT PLURALS_XML OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DPLURALS_XML=FILE -DOUTPUT=FILE -P GeneratePluralRules.cmake")
endif()
if(NOT EXISTS "${PLURALS_XML}")
  message(FATAL_ERROR "${PLURALS_XML}: no such file")
endif()

file(STRINGS "${PLURALS_XML}" lines ENCODING UTF-8)
set(in_cardinal OFF)
set(locales "")
set(rules "")
set(entries "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "<plurals type=\"cardinal\">")
    set(in_cardinal ON)
  elseif(line MATCHES "</plurals>")
    set(in_cardinal OFF)
  elseif(NOT in_cardinal)
    continue()
  elseif(line MATCHES "<pluralRules locales=\"([^\"]*)\">")
    string(STRIP "${CMAKE_MATCH_1}" locales)
    set(rules "")
  elseif(line MATCHES "<pluralRule count=\"([a-z]+)\">([^@<]*)")
    set(category "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" condition)
    if(NOT category MATCHES "^(zero|one|two|few|many|other)$")
      message(FATAL_ERROR "${PLURALS_XML}: unknown plural category '${category}'")
    endif()
    if(NOT condition MATCHES "^[a-z0-9 =!%.,]*$")
      message(FATAL_ERROR "${PLURALS_XML}: rule '${condition}' is outside the rule syntax")
    endif()
    if(category STREQUAL "other")
      if(NOT condition STREQUAL "")
        message(FATAL_ERROR "${PLURALS_XML}: 'other' with a condition: '${condition}'")
      endif()
    else()
      string(APPEND rules "${category}:${condition};")
    endif()
  elseif(line MATCHES "</pluralRules>")
    if(locales STREQUAL "")
      message(FATAL_ERROR "${PLURALS_XML}: a rule set without locales")
    endif()
    string(APPEND entries "    {\"${locales}\",\n     \"${rules}\"},\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PLURALS_XML}: no cardinal plural rules found")
endif()

# The CLDR release, from the DTD that plurals.xml names (common/dtd/ beside supplemental/).
set(cldr_version "unknown")
get_filename_component(supplemental_dir "${PLURALS_XML}" DIRECTORY)
set(dtd "${supplemental_dir}/../dtd/ldmlSupplemental.dtd")
if(EXISTS "${dtd}")
  file(STRINGS "${dtd}" version_line REGEX "cldrVersion CDATA #FIXED \"[0-9.]+\"")
  if(version_line MATCHES "#FIXED \"([0-9.]+)\"")
    set(cldr_version "${CMAKE_MATCH_1}")
  endif()
endif()

file(SHA256 "${PLURALS_XML}" source_hash)
set(text "// Generated from CLDR's plurals.xml (cardinal rules) by cmake/GeneratePluralRules.cmake.
// Do not edit: the build writes it again when the source changes.
// Source SHA-256: ${source_hash}
#ifndef LOCALEMGR_PLURAL_RULES_HPP
#define LOCALEMGR_PLURAL_RULES_HPP

namespace localemgr {
namespace plural_data {

struct RuleSet {
  const char* locales;  // blank-separated CLDR locale names
  const char* rules;    // \"category:condition;\" in CLDR's order; other is the rest
};

inline constexpr RuleSet kCardinalRules[] = {
${entries}};

inline constexpr int kCardinalRuleCount = ${count};

// The CLDR release of the source (\"unknown\" when its DTD was not beside it).
inline constexpr const char* kCldrVersion = \"${cldr_version}\";

}  // namespace plural_data
}  // namespace localemgr

#endif  // LOCALEMGR_PLURAL_RULES_HPP
")
# Written only when it changes, so that a re-run does not rebuild every user of the header.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
