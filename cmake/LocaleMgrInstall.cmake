# The install tree:
#   bin/                                   the application directory: localehost, langcheck,
#                                          langconv and the terminal message box
#   bin/Plugins/LocaleMgrPlugin/           the plug-in library, where a host's tree has it
#   include/LocaleMgr/                     the public headers
#   lib/cmake/LocaleMgrPlugin/             the CMake package: find_package(LocaleMgrPlugin)
#   share/LocaleMgrPlugin/samples/install/ the sample installation's files
# A host project links LocaleMgrPlugin::headers and lays out the plug-in beside its executable
# with localemgr_deploy (cmake/LocaleMgrPluginDeploy.cmake). The Windows package carries the
# toolchain file it was built with, for hosts built the same way.
include(CMakePackageConfigHelpers)

set(LOCALEMGR_PLUGIN_DESTINATION ${CMAKE_INSTALL_BINDIR}/Plugins/LocaleMgrPlugin)
set(LOCALEMGR_PACKAGE_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/LocaleMgrPlugin)
set(LOCALEMGR_SAMPLES_DESTINATION ${CMAKE_INSTALL_DATADIR}/LocaleMgrPlugin/samples/install)

install(TARGETS localemgr_headers LocaleMgrPlugin
  EXPORT LocaleMgrPluginTargets
  LIBRARY DESTINATION ${LOCALEMGR_PLUGIN_DESTINATION}
  RUNTIME DESTINATION ${LOCALEMGR_PLUGIN_DESTINATION})
install(TARGETS langcheck langconv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# localehost is a host built by this build's compiler: on Windows it can load only the GNU-ABI
# flavour of the DLL, so the package for MSVC-ABI hosts goes without it.
if(LOCALEMGR_HOST_PLUGIN_TARGET STREQUAL "LocaleMgrPlugin")
  install(TARGETS localehost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The message box (the terminal one, the Windows dialog), where the host's message-box library
# is looked for. Named without a condition on the target: included before tools/xmessagebox,
# this stops the configuration.
install(TARGETS XMessageBox EXPORT LocaleMgrPluginTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/LocaleMgr DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${LOCALEMGR_PLURAL_RULES_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/LocaleMgr)
install(DIRECTORY samples/install/ DESTINATION ${LOCALEMGR_SAMPLES_DESTINATION})

install(EXPORT LocaleMgrPluginTargets
  NAMESPACE LocaleMgrPlugin::
  DESTINATION ${LOCALEMGR_PACKAGE_DESTINATION})
configure_package_config_file(cmake/LocaleMgrPluginConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/LocaleMgrPluginConfig.cmake
  INSTALL_DESTINATION ${LOCALEMGR_PACKAGE_DESTINATION}
  PATH_VARS LOCALEMGR_SAMPLES_DESTINATION)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/LocaleMgrPluginConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/LocaleMgrPluginConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/LocaleMgrPluginConfigVersion.cmake
  cmake/LocaleMgrPluginDeploy.cmake
  DESTINATION ${LOCALEMGR_PACKAGE_DESTINATION})
if(WIN32 AND CMAKE_TOOLCHAIN_FILE)
  install(FILES ${CMAKE_TOOLCHAIN_FILE} DESTINATION ${LOCALEMGR_PACKAGE_DESTINATION}
    RENAME mingw-i686.cmake)
endif()
