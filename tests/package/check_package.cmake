# Installs the built project into a fresh prefix, builds the outside host project against it
# and runs that host. Arguments: -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(expected
    include/LocaleMgr/LocaleMgrPlugin.h
    lib/cmake/LocaleMgrPlugin/LocaleMgrPluginConfig.cmake
    bin/localehost
    bin/Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so
    share/LocaleMgrPlugin/samples/install/LangAreaForShort.xml)
  if(NOT EXISTS ${WORK_DIR}/prefix/${expected})
    message(FATAL_ERROR "the install tree lacks ${expected}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G Ninja
  -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "configuring the outside project failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "building the outside project failed")
endif()
execute_process(COMMAND ${WORK_DIR}/build/outside_host RESULT_VARIABLE status
  OUTPUT_VARIABLE output)
message(STATUS "${output}")
if(status)
  message(FATAL_ERROR "the outside host failed")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
