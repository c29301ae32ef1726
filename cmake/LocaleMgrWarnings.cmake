# Warnings every target of the project compiles with. -Wnon-virtual-dtor is left out on
# purpose: the binary contract fixes IBaseInterface without a virtual destructor (objects are
# destroyed through Release); -Wdelete-non-virtual-dtor (in -Wall) still catches a delete
# through such a base.
add_library(localemgr_warnings INTERFACE)
target_compile_options(localemgr_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wconversion -Wsign-conversion
  -Woverloaded-virtual -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
# Clang checks the locks against their annotations (support/thread_annotations.h); the clang
# preset builds with it as an error.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(localemgr_warnings INTERFACE -Wthread-safety)
endif()
if(LOCALEMGR_WERROR)
  target_compile_options(localemgr_warnings INTERFACE -Werror)
endif()
# GCC 12 at -O3 reports -Wrestrict inside libstdc++ for ordinary string concatenation (a literal
# plus a temporary std::string), a false positive fixed in GCC 13; it is new at nearly every such
# line, so it is turned off there rather than worked around line by line.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(localemgr_warnings INTERFACE -Wno-restrict)
endif()
