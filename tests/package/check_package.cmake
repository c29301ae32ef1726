# Builds the outside host project against the installed package (the prefix that
# install_package.cmake laid out) with each compiler, and runs that host on the installed
# sample installation: it must list the languages with their codes, switch to Deutsch and
# answer in German.
# Arguments: -DPREFIX=... -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCOMPILERS=a,b
# -DREADME=...
# The host is the README's, line for line (from its first include on).
file(READ ${SOURCE_DIR}/outside_host.cpp host)
file(READ ${README} readme)
string(FIND "${host}" "#include" start)
string(SUBSTRING "${host}" ${start} -1 host)
string(FIND "${readme}" "${host}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the README does not show outside_host.cpp as its minimal host")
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
  file(COPY ${PREFIX}/share/LocaleMgrPlugin/samples/install/ DESTINATION ${build})
  execute_process(COMMAND ${build}/outside_host Deutsch RESULT_VARIABLE status
    OUTPUT_VARIABLE output ERROR_VARIABLE error)
  message(STATUS "${name}:\n${output}${error}")
  if(status OR NOT output MATCHES "_de-de Deutsch\n" OR NOT output MATCHES "_he-il עברית\n"
     OR NOT output MATCHES "\nTexteditor\n$")
    message(FATAL_ERROR "${name}: the outside host failed (status ${status})")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
