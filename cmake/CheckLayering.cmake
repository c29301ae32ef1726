# Fails when an include runs against the layers of the library's folders, ground up:
#   include/LocaleMgr < platform < support < {resources, config} < service < plugin
# A library file may include its own folder and the folders below it; resources and config
# sit side by side and include neither each other. Tools, fuzzers and benchmarks include the
# public headers and, of the library's internals, only the headers listed below, the ones the
# components offer them. Tests are not checked: unit tests reach the parts they test.
# Arguments: -DSOURCE_DIR=... (the tree to check: the repository, or a planted tree).
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayering: SOURCE_DIR is not set")
endif()

# Folder of the tree, the name its headers are included by, and its rank.
set(layer_folders include/LocaleMgr platform support resources config service plugin)
set(layer_names LocaleMgr platform support resources config service plugin)
set(layer_ranks 0 1 2 3 3 4 5)

# What programs outside the library may include of it.
set(program_headers
  platform/platform.h platform/search_rules.h platform/unicode.h platform/wstring.h
  support/constants.h support/digest.h support/paths.h support/profile.h support/text.h
  support/xml_reader.h
  resources/compiled_form.h resources/escapes.h resources/language_file.h
  resources/string_cache.h
  config/config_sources.h config/language_config.h config/language_catalog.h
  config/short_codes.h
  service/locale_service.h)
# Fuzzers also feed the platform layer's own parsers directly.
set(fuzz_headers ${program_headers} platform/posix_profile.h)

# The rank of the folder an include names (by its first component), or -1.
function(rank_of_include include out_rank)
  set(rank -1)
  string(REGEX MATCH "^[^/]+" first "${include}")
  list(FIND layer_names "${first}" index)
  if(index GREATER_EQUAL 0 AND include MATCHES "/")
    list(GET layer_ranks ${index} rank)
  endif()
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

# The includes of a file, quoted or angled.
function(includes_of file out_list)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  foreach(line IN LISTS lines)
    if(line MATCHES "[<\"]([^>\"]+)[>\"]")
      list(APPEND found "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out_list} "${found}" PARENT_SCOPE)
endfunction()

set(violations "")

# The library's folders.
list(LENGTH layer_folders count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET layer_folders ${i} folder)
  list(GET layer_names ${i} own_name)
  list(GET layer_ranks ${i} own_rank)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    includes_of("${file}" includes)
    foreach(include IN LISTS includes)
      if(include MATCHES "^\\.\\./")
        list(APPEND violations "${relative}: ${include} (a relative include out of its folder)")
        continue()
      endif()
      rank_of_include("${include}" rank)
      string(REGEX MATCH "^[^/]+" name "${include}")
      if(rank LESS 0 OR name STREQUAL own_name)
        continue()
      endif()
      if(rank GREATER_EQUAL own_rank)
        list(APPEND violations "${relative}: ${include} (${own_name} may not include ${name})")
      endif()
    endforeach()
  endforeach()
endforeach()

# The programs beside the library.
foreach(folder tools fuzz bench)
  set(allowed ${program_headers})
  if(folder STREQUAL "fuzz")
    set(allowed ${fuzz_headers})
  endif()
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
       "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    includes_of("${file}" includes)
    foreach(include IN LISTS includes)
      rank_of_include("${include}" rank)
      if(rank LESS 1)
        continue()  # not the library's, or its public headers
      endif()
      list(FIND allowed "${include}" index)
      if(index LESS 0)
        list(APPEND violations "${relative}: ${include} (an internal header of the library)")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH violations found)
if(found GREATER 0)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "${found} includes against the layering:\n  ${text}")
endif()
message(STATUS "no include against the layering")
