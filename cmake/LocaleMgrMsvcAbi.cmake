# The DLL for hosts built with the MSVC C++ ABI: the core as mingw-w64 builds it (GCC's ABI
# inside, libstdc++ linked statically) and a thin boundary compiled by clang-cl for
# i686-pc-windows-msvc, without a C++ library (plugin/msvc/boundary.cpp). GNU ld links both into
# one DLL; the boundary's objects carry the MSVC type information that the compiler emits.
#
#   localemgr_msvc_plugin(<target>)          defines the module <target> (LocaleMgrPlugin.dll)
#   localemgr_msvc_program(<name> <source>)  a console program built with the MSVC ABI (the
#                                            tests' host, the start-up benchmark)
#
# Needs clang-cl (Debian's clang-tools-14), and for the programs lld-link (lld-14) and
# llvm-dlltool (llvm-14).
find_program(LOCALEMGR_CLANG_CL NAMES clang-cl-14 clang-cl PATHS /usr/lib/llvm-14/bin REQUIRED)
find_program(LOCALEMGR_MINGW_OBJCOPY NAMES i686-w64-mingw32-objcopy REQUIRED)

# Options for freestanding MSVC-ABI C++ without a C++ library: run-time type information, no
# buffer checks (they need the MSVC run time), no exceptions, no default libraries.
set(LOCALEMGR_CLANG_CL_FLAGS --target=i686-pc-windows-msvc /nologo /c /std:c++17 /GR /GS- /EHs-
  /Zl /O2 /W4)
if(LOCALEMGR_WERROR)
  list(APPEND LOCALEMGR_CLANG_CL_FLAGS /WX)
endif()

# Compiles `source` (a path in the project) for the MSVC target into `out_var`'s object. Only
# the public headers and a freestanding <cstdint> are reachable; `ARGN` are the headers it
# includes besides them.
function(localemgr_msvc_object out_var source)
  get_filename_component(name ${source} NAME_WE)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/msvc_objects/${name}.obj)
  file(GLOB public_headers ${PROJECT_SOURCE_DIR}/include/LocaleMgr/*.h
       ${PROJECT_SOURCE_DIR}/include/LocaleMgr/HostFrameworkBase.hpp)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/msvc_objects
    COMMAND ${LOCALEMGR_CLANG_CL} ${LOCALEMGR_CLANG_CL_FLAGS}
            -I${PROJECT_SOURCE_DIR}/plugin/msvc/freestanding -I${PROJECT_SOURCE_DIR}
            -I${PROJECT_SOURCE_DIR}/include /Fo${object} -- ${PROJECT_SOURCE_DIR}/${source}
    # The table of safe exception handlers (.sxdata) means nothing to GNU ld, which would warn
    # of it; a DLL without such a table accepts every handler on the stack.
    COMMAND ${LOCALEMGR_MINGW_OBJCOPY} --remove-section=.sxdata ${object}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source} ${public_headers}
            ${PROJECT_SOURCE_DIR}/plugin/msvc/freestanding/cstdint ${ARGN}
    COMMENT "Compiling ${source} for the MSVC C++ ABI"
    VERBATIM)
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()

function(localemgr_msvc_plugin target)
  localemgr_msvc_object(boundary plugin/msvc/boundary.cpp
    ${PROJECT_SOURCE_DIR}/plugin/msvc/core_table.h)
  add_library(${target} MODULE
    plugin/msvc/core_table.cpp
    plugin/msvc/host_cast_msvc.cpp
    plugin/LocaleMgrPlugin.def
    ${boundary})
  set_source_files_properties(${boundary} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME LocaleMgrPlugin)
  # The boundary's narrowing (host_cast_msvc.cpp) stands in for the core's host_cast.cpp: the
  # object file given to the link defines NarrowHostObject, so the archive's member that
  # defines it too is never pulled in.
  target_link_libraries(${target} PRIVATE localemgr_core localemgr_warnings)
  target_link_options(${target} PRIVATE -static -Wl,--no-undefined)
endfunction()

# A console program built with the MSVC C++ ABI, as a host of the plug-in's is: `source`
# compiled like the boundary, linked by lld-link against msvcrt.dll (an import library made by
# llvm-dlltool for the few entries such a program calls) and mingw-w64's import libraries of the
# system DLLs. Defines the target `name`, which makes bin/<name>.exe; LOCALEMGR_MSVC_PROGRAM_<name>
# holds the file's path.
find_program(LOCALEMGR_LLD_LINK NAMES lld-link-14 lld-link PATHS /usr/lib/llvm-14/bin REQUIRED)
find_program(LOCALEMGR_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool
  PATHS /usr/lib/llvm-14/bin REQUIRED)

function(localemgr_msvc_program name source)
  localemgr_msvc_object(object ${source})
  set(objects ${CMAKE_CURRENT_BINARY_DIR}/msvc_objects)
  # The import library of the msvcrt.dll entries such programs call: one rule per folder, for
  # all of its programs.
  get_property(have_msvcrt_lib DIRECTORY PROPERTY LOCALEMGR_MSVCRT_LIB SET)
  if(NOT have_msvcrt_lib)
    set(def ${objects}/msvcrt.def)
    file(WRITE ${def}.in "LIBRARY msvcrt.dll\nEXPORTS\n__RTDynamicCast\n_purecall\n"
      "_except_handler3\nprintf\nfflush\nmemcpy\nmemset\n")
    configure_file(${def}.in ${def} COPYONLY)
    add_custom_command(OUTPUT ${objects}/msvcrt.lib
      COMMAND ${LOCALEMGR_LLVM_DLLTOOL} -m i386 -d ${def} -l ${objects}/msvcrt.lib
      DEPENDS ${def}
      VERBATIM)
    add_custom_target(localemgr_msvcrt_lib_${name} DEPENDS ${objects}/msvcrt.lib)
    set_property(DIRECTORY PROPERTY LOCALEMGR_MSVCRT_LIB localemgr_msvcrt_lib_${name})
  endif()
  get_property(msvcrt_lib_target DIRECTORY PROPERTY LOCALEMGR_MSVCRT_LIB)
  set(program ${CMAKE_BINARY_DIR}/bin/${name}.exe)
  add_custom_command(OUTPUT ${program}
    COMMAND ${LOCALEMGR_LLD_LINK} /nologo /safeseh:no /subsystem:console /entry:main
            /out:${program} ${object} ${objects}/msvcrt.lib
            /libpath:${CMAKE_FIND_ROOT_PATH}/lib libkernel32.a
    DEPENDS ${object} ${objects}/msvcrt.lib
    COMMENT "Linking ${name}.exe for the MSVC C++ ABI"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${program})
  add_dependencies(${name} ${msvcrt_lib_target})
  set(LOCALEMGR_MSVC_PROGRAM_${name} ${program} PARENT_SCOPE)
endfunction()
