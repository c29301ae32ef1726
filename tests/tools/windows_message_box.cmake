# localehost.exe under wine asks before a switch into and out of _ar-kw through the Windows
# XMessageBox.dll, a real dialog on a virtual X display (xvfb-run): the box's test hook
# (XMESSAGEBOX_TEST_ANSWER, XMESSAGEBOX_TEST_LOG) describes what it shows and answers, and saves
# a picture of itself (XMESSAGEBOX_TEST_SCREENSHOT) that message_box_picture.py checks when
# PYTHON is given. The
# programs run in a wine prefix of their own, PREFIX: wine's desktop process, shared by every
# program of a prefix, must have been started with the display for a window to open.
#   cmake -DWINE=<wine> -DPREFIX=<folder> -DXVFB_RUN=<xvfb-run> -DLOCALEHOST=<localehost.exe>
#         -DPLUGIN=<LocaleMgrPlugin.dll> -DMESSAGE_BOX=<XMessageBox.dll> -DSAMPLES=<samples/install>
#         -DTREE=<folder> [-DPYTHON=<python3>] -P windows_message_box.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var WINE PREFIX XVFB_RUN LOCALEHOST PLUGIN MESSAGE_BOX SAMPLES TREE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "windows_message_box: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${TREE})
file(COPY ${SAMPLES}/ DESTINATION ${TREE})
file(COPY ${LOCALEHOST} ${MESSAGE_BOX} DESTINATION ${TREE})
file(COPY ${PLUGIN} DESTINATION ${TREE}/Plugins/LocaleMgrPlugin)

# Runs `localehost switch <code>` with the box answering `answer`; sets `output` and `box` (the
# box's description), and checks the box's picture for the reading direction `direction`.
function(switch_to code answer direction)
  set(log ${TREE}/box-${answer}.txt)
  set(picture ${TREE}/box-${answer}.bmp)
  file(TO_NATIVE_PATH "${log}" native)
  file(TO_NATIVE_PATH "${picture}" native_picture)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${PREFIX} WINEDEBUG=-all LC_ALL=C.UTF-8
            XMESSAGEBOX_TEST_ANSWER=${answer} "XMESSAGEBOX_TEST_LOG=Z:${native}"
            "XMESSAGEBOX_TEST_SCREENSHOT=Z:${native_picture}"
            ${XVFB_RUN} -a ${WINE} ${TREE}/localehost.exe switch ${code}
    WORKING_DIRECTORY ${TREE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 120)
  string(REPLACE "\r" "" out "${out}")
  message("localehost switch ${code} (answer ${answer}): ${status}\n${out}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "localehost switch ${code} failed:\n${err}")
  endif()
  if(NOT EXISTS ${log})
    message(FATAL_ERROR "no message box was shown for the switch to ${code}:\n${err}")
  endif()
  file(READ ${log} text)
  if(PYTHON)
    execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/message_box_picture.py ${picture}
                            ${direction}
      RESULT_VARIABLE status OUTPUT_VARIABLE out_picture ERROR_VARIABLE err_picture)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "the box's picture (${picture}): ${err_picture}")
    endif()
    message("${out_picture}")
  else()
    message("no python3: the box's picture is not checked")
  endif()
  set(output "${out}" PARENT_SCOPE)
  set(box "${text}" PARENT_SCOPE)
endfunction()

function(expect text what)
  foreach(line IN LISTS ARGN)
    string(FIND "${text}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: no '${line}' in:\n${text}")
    endif()
  endforeach()
endfunction()

# Into Arabic, in English, answered OK: the choice is stored for the next start.
switch_to(_ar-kw 1 ltr)
expect("${box}" "the English question"
  "caption=Change language\n"
  "text=The program must restart to use this language.\\nChange the language now?\n"
  "button1=OK\n" "button2=Cancel\n" "rtl=0\n" "default=1\n")
expect("${output}" "localehost after OK" "next start" "NotifyTopicEx(")

# Out of Arabic (the stored choice is now current), in Arabic and right to left, answered
# Cancel: the switch happens at once.
switch_to(_en-us 2 rtl)
expect("${box}" "the Arabic question"
  "caption=تغيير اللغة\n" "button1=موافق\n" "button2=إلغاء\n" "rtl=1\n")
expect("${output}" "localehost after Cancel" "switched from _ar-kw to _en-us" "NotifyAll(1, 0")
message("ok: both questions asked through the Windows message box")
