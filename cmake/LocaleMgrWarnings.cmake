# Warnings every target of the project compiles with. -Wnon-virtual-dtor is left out on
# purpose: the binary contract fixes IBaseInterface without a virtual destructor (objects are
# destroyed through Release); -Wdelete-non-virtual-dtor (in -Wall) still catches a delete
# through such a base.
add_library(localemgr_warnings INTERFACE)
target_compile_options(localemgr_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wconversion -Wsign-conversion
  -Woverloaded-virtual -Wcast-align -Wnull-dereference -Wimplicit-fallthrough)
if(LOCALEMGR_WERROR)
  target_compile_options(localemgr_warnings INTERFACE -Werror)
endif()
