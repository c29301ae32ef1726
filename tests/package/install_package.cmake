# Installs the built project, stripped as the README shows, into a fresh prefix and checks that the tree holds every path the
# README's install section names. Arguments: -DBUILD_DIR=... -DPROJECT_DIR=... -DPREFIX=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(expected
  bin/localehost
  bin/langcheck
  bin/langconv
  bin/XMessageBox.so
  bin/Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so
  lib/cmake/LocaleMgrPlugin/LocaleMgrPluginConfig.cmake
  lib/cmake/LocaleMgrPlugin/LocaleMgrPluginConfigVersion.cmake
  lib/cmake/LocaleMgrPlugin/LocaleMgrPluginTargets.cmake
  lib/cmake/LocaleMgrPlugin/LocaleMgrPluginDeploy.cmake)
# Every public header and every file of the sample installation.
file(GLOB_RECURSE headers RELATIVE ${PROJECT_DIR}/include ${PROJECT_DIR}/include/LocaleMgr/*)
foreach(header ${headers})
  list(APPEND expected include/${header})
endforeach()
file(GLOB_RECURSE samples RELATIVE ${PROJECT_DIR}/samples/install ${PROJECT_DIR}/samples/install/*)
foreach(sample ${samples})
  list(APPEND expected share/LocaleMgrPlugin/samples/install/${sample})
endforeach()

set(missing "")
foreach(path ${expected})
  if(NOT EXISTS ${PREFIX}/${path})
    string(APPEND missing "\n  ${path}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "the install tree in ${PREFIX} lacks:${missing}")
endif()
list(LENGTH expected count)
message(STATUS "the install tree has all ${count} paths")
