# Fails when a C++ source of the repository differs from what clang-format makes of it.
# Arguments: -DSOURCE_DIR=... -DCLANG_FORMAT=...
execute_process(COMMAND git ls-files -- "*.cpp" "*.h" "*.hpp"
  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "git ls-files failed")
endif()
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status ERROR_VARIABLE diff)
if(status)
  message(FATAL_ERROR "not clang-formatted (run clang-format -i on these):\n${diff}")
endif()
