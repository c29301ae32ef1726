# The plural rules table of include/LocaleMgr/LocaleMgrPlural.hpp, made from CLDR's plurals.xml
# (Debian's unicode-cldr-core) into the build tree's include/LocaleMgr/. The table is written when
# the build is configured; a change of plurals.xml or of the generator configures it again.
set(LOCALEMGR_CLDR_PLURALS "/usr/share/unicode/cldr/common/supplemental/plurals.xml"
    CACHE FILEPATH "CLDR's plurals.xml, the source of the plural rules (Debian: unicode-cldr-core)")
if(NOT EXISTS "${LOCALEMGR_CLDR_PLURALS}")
  message(FATAL_ERROR "CLDR's plural rules were not found at ${LOCALEMGR_CLDR_PLURALS}: install "
    "Debian's unicode-cldr-core (scripts/setup.sh does) or set LOCALEMGR_CLDR_PLURALS")
endif()
set(LOCALEMGR_GENERATED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(LOCALEMGR_PLURAL_RULES_HEADER
    ${LOCALEMGR_GENERATED_INCLUDE_DIR}/LocaleMgr/LocaleMgrPluralRules.hpp)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DPLURALS_XML=${LOCALEMGR_CLDR_PLURALS}
          -DOUTPUT=${LOCALEMGR_PLURAL_RULES_HEADER}
          -P ${PROJECT_SOURCE_DIR}/cmake/GeneratePluralRules.cmake
  RESULT_VARIABLE plural_rules_result)
if(NOT plural_rules_result EQUAL 0)
  message(FATAL_ERROR "the plural rules table could not be made from ${LOCALEMGR_CLDR_PLURALS}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${LOCALEMGR_CLDR_PLURALS} ${PROJECT_SOURCE_DIR}/cmake/GeneratePluralRules.cmake)
