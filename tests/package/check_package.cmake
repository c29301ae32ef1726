# Builds the outside host project against the installed package (the prefix that
# install_package.cmake laid out) and runs that host.
# Arguments: -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=...
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G "${GENERATOR}"
  -DCMAKE_PREFIX_PATH=${PREFIX} RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "configuring the outside project failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "building the outside project failed")
endif()
execute_process(COMMAND ${WORK_DIR}/outside_host RESULT_VARIABLE status
  OUTPUT_VARIABLE output)
message(STATUS "${output}")
if(status)
  message(FATAL_ERROR "the outside host failed")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
