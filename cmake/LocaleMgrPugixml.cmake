# pugixml, as the target pugixml_for_localemgr: Debian's package natively, or, for the cross
# build, the same release compiled from its source tree (LOCALEMGR_PUGIXML_SOURCE_DIR).
add_library(pugixml_for_localemgr INTERFACE)
if(LOCALEMGR_PUGIXML_SOURCE_DIR)
  add_library(pugixml_static STATIC ${LOCALEMGR_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
  target_include_directories(pugixml_static SYSTEM PUBLIC ${LOCALEMGR_PUGIXML_SOURCE_DIR}/src)
  target_link_libraries(pugixml_for_localemgr INTERFACE pugixml_static)
else()
  find_package(pugixml 1.13 REQUIRED)
  target_link_libraries(pugixml_for_localemgr INTERFACE pugixml::pugixml)
endif()
