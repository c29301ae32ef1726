# The Windows package: installs the shipped DLL (byte for byte the build's LocaleMgrPlugin) in
# bin/Plugins/LocaleMgrPlugin/ and the message box in bin/; localehost.exe only when the shipped
# DLL is the flavour it can load.
#   cmake -DBUILD=<build folder> -DPREFIX=<fresh folder> -DPLUGIN=<shipped DLL>
#         -DWITH_LOCALEHOST=<ON|OFF> -P check_windows_package.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()
set(installed ${PREFIX}/bin/Plugins/LocaleMgrPlugin/LocaleMgrPlugin.dll)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${installed} ${PLUGIN}
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${installed} is not the shipped ${PLUGIN}")
endif()
foreach(file bin/XMessageBox.dll bin/langcheck.exe bin/langconv.exe
    include/LocaleMgr/ILocaleMgrService.h)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the package has no ${file}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/bin/localehost.exe AND NOT WITH_LOCALEHOST)
  message(FATAL_ERROR "localehost.exe cannot load the shipped DLL, yet it is installed")
elseif(NOT EXISTS ${PREFIX}/bin/localehost.exe AND WITH_LOCALEHOST)
  message(FATAL_ERROR "the package has no localehost.exe")
endif()
