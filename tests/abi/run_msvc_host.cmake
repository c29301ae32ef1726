# Runs the MSVC-ABI host (msvc_host.cpp) in a fresh install tree under wine and checks the
# message box's record from the scripted box's log.
#   cmake -DRUN=<wine-run> -DHOST=<msvc_host.exe> -DPLUGIN=<LocaleMgrPlugin.dll>
#         -DMESSAGE_BOX=<XMessageBoxScripted.dll> -DSAMPLES=<samples/install> -DTREE=<folder>
#         -P run_msvc_host.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var RUN HOST PLUGIN MESSAGE_BOX SAMPLES TREE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_msvc_host: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${TREE})
file(COPY ${SAMPLES}/ DESTINATION ${TREE})
file(COPY ${HOST} DESTINATION ${TREE})
file(COPY ${PLUGIN} DESTINATION ${TREE}/Plugins/LocaleMgrPlugin)
file(COPY_FILE ${MESSAGE_BOX} ${TREE}/XMessageBox.dll)
file(WRITE ${TREE}/msgbox-answer.txt "1\n")

get_filename_component(host_name ${HOST} NAME)
execute_process(COMMAND ${RUN} ${TREE}/${host_name} WORKING_DIRECTORY ${TREE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the MSVC-ABI host failed (${status}):\n${errors}")
endif()

# One question, in German (the language before the switch), with the German captions.
if(NOT EXISTS ${TREE}/msgbox-log.txt)
  message(FATAL_ERROR "the message box was never called")
endif()
file(READ ${TREE}/msgbox-log.txt log)
string(REGEX MATCHALL "(^|\n)call\n" calls "${log}")
list(LENGTH calls count)
set(expected
  "\ncaption=Sprache ändern\n"
  "\ntext=Das Programm muss neu starten, um diese Sprache zu verwenden.\\nSprache jetzt ändern?\n"
  "\nstyle=33\n" "\nrecord=present\n" "\ncaptionFlag=1\n"
  "\nslot1=Abbrechen\n" "\nslot11=OK\n" "\nslot3=\n" "\nother-bytes-zero=1\n")
set(missing "")
foreach(line IN LISTS expected)
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    string(STRIP "${line}" line)
    list(APPEND missing "${line}")
  endif()
endforeach()
if(NOT count EQUAL 1 OR missing)
  message(FATAL_ERROR "the message box's record: ${count} calls; missing: ${missing}\n${log}")
endif()
message("ok: the question reached XMessageBox.dll in German with the German captions")
