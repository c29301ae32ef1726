# Builds the outside host project against the installed package (the prefix that
# install_package.cmake laid out) with each compiler, and runs that host on the installed
# sample installation (laid out by localemgr_deploy): it must list the languages with their
# codes, show its user interface in English, switch to Deutsch and show it again in German.
# The build with the first compiler is kept for the test that drives it in a terminal.
# Arguments: -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCOMPILERS=a,b
# -DREADME=...
# The host is the README's, line for line (from its first include on).
file(READ ${SOURCE_DIR}/outside_host.cpp host)
file(READ ${README} readme)
string(FIND "${host}" "#include" start)
string(SUBSTRING "${host}" ${start} -1 host)
string(FIND "${readme}" "${host}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the README does not show outside_host.cpp as its complete host")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
string(REPLACE "," ";" compilers "${COMPILERS}")
foreach(compiler IN LISTS compilers)
  get_filename_component(name ${compiler} NAME)
  set(build ${WORK_DIR}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G "${GENERATOR}"
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${compiler} -DCMAKE_BUILD_TYPE=Release
    RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "${name}: configuring the outside project failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} -v RESULT_VARIABLE status
    OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(status OR NOT log MATCHES "-std=c\\+\\+17")
    message(FATAL_ERROR "${name}: building the outside project as C++17 failed:\n${log}")
  endif()
  file(REMOVE ${build}/RunInfo.ini)
  execute_process(COMMAND ${build}/outside_host Deutsch RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE error)
  message(STATUS "${name}:\n${output}${error}")
  if(status OR NOT output MATCHES "_de-de Deutsch\n" OR NOT output MATCHES "_he-il עברית\n"
     OR NOT output MATCHES "\nText Editor\n12 lines, 80 words\n5 files selected\n"
     OR NOT output MATCHES "\nTexteditor\n12 Zeilen, 80 Wörter\n5 Dateien ausgewählt\n$")
    message(FATAL_ERROR "${name}: the outside host failed (status ${status})")
  endif()
  file(REMOVE ${build}/RunInfo.ini)
  # Installed, the host has the same tree beside it.
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${build}-installed
    RESULT_VARIABLE status)
  foreach(path bin/outside_host bin/Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so bin/XMessageBox.so
          bin/Plugins/XFramePlugin/XFramePlugin_de-de.lang)
    if(status OR NOT EXISTS ${build}-installed/${path})
      message(FATAL_ERROR "${name}: the installed outside host lacks ${path}")
    endif()
  endforeach()
endforeach()
