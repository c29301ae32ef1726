# localemgr_deploy(<target> [MESSAGE_BOX] [SAMPLES] [DESTINATION <dir>])
#
# Lays out the install tree the plug-in expects beside the executable <target>:
#   Plugins/LocaleMgrPlugin/LocaleMgrPlugin.so | .dll   the plug-in, copied after each build
#   XMessageBox.so | .dll                               MESSAGE_BOX: the package's message box
#                                                       (the terminal one on POSIX, the dialog
#                                                       on Windows)
#   Plugins/..., LangAreaForShort.xml, SysConfig.dat    SAMPLES: the sample installation, to try
# With DESTINATION, `cmake --install` puts the same files beside <target> installed in <dir>
# (install(TARGETS <target> RUNTIME DESTINATION <dir>) is the caller's).
function(localemgr_deploy target)
  cmake_parse_arguments(PARSE_ARGV 1 deploy "MESSAGE_BOX;SAMPLES" "DESTINATION" "")
  if(deploy_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "localemgr_deploy: unknown arguments ${deploy_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "localemgr_deploy: ${target} is not a target")
  endif()
  set(plugins $<TARGET_FILE_DIR:${target}>/Plugins/LocaleMgrPlugin)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${plugins}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:LocaleMgrPlugin::LocaleMgrPlugin> ${plugins}/
    VERBATIM)
  if(deploy_DESTINATION)
    install(FILES $<TARGET_FILE:LocaleMgrPlugin::LocaleMgrPlugin>
      DESTINATION ${deploy_DESTINATION}/Plugins/LocaleMgrPlugin)
  endif()

  if(deploy_MESSAGE_BOX)
    if(NOT TARGET LocaleMgrPlugin::XMessageBox)
      message(FATAL_ERROR "localemgr_deploy: this package has no message box; "
        "put the host's own XMessageBox library beside ${target}")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
              $<TARGET_FILE:LocaleMgrPlugin::XMessageBox> $<TARGET_FILE_DIR:${target}>/
      VERBATIM)
    if(deploy_DESTINATION)
      install(FILES $<TARGET_FILE:LocaleMgrPlugin::XMessageBox> DESTINATION ${deploy_DESTINATION})
    endif()
  endif()

  if(deploy_SAMPLES)
    set(samples ${LocaleMgrPlugin_SAMPLES_DIR})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${samples} $<TARGET_FILE_DIR:${target}>
      VERBATIM)
    if(deploy_DESTINATION)
      install(DIRECTORY ${samples}/ DESTINATION ${deploy_DESTINATION})
    endif()
  endif()
endfunction()
