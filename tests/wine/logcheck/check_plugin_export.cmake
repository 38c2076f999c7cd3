# Runs one scoring pass with the Cabrillo export through the stand-in host
# and the real Stats.dll, then logcheck.exe on the log it wrote. Called by
# CTest with -D variables: EMULATOR, HOST, STATS_DLL, LOGCHECK, WORK_DIR, LOG.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/Plugins")
file(COPY "${STATS_DLL}" DESTINATION "${WORK_DIR}/Plugins")
file(COPY "${LOG}" DESTINATION "${WORK_DIR}")
get_filename_component(log_name "${LOG}" NAME)

# The host confirms the header dialog itself; the plug-in writes QQ1AAA.cbr.
execute_process(COMMAND ${EMULATOR} "${HOST}" score "${log_name}" --cabrillo ok
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE exit_code
                OUTPUT_FILE "${WORK_DIR}/result.txt"
                ERROR_VARIABLE err)
file(READ "${WORK_DIR}/result.txt" result)
if(NOT exit_code EQUAL 0 OR NOT EXISTS "${WORK_DIR}/QQ1AAA.cbr")
  message(FATAL_ERROR "no Cabrillo export (exit ${exit_code})\n${result}\n${err}")
endif()
string(REGEX MATCH "Score: ([0-9]+)" score_line "${result}")
set(score "${CMAKE_MATCH_1}")

execute_process(COMMAND ${EMULATOR} "${LOGCHECK}" QQ1AAA.cbr
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE exit_code
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
file(READ "${WORK_DIR}/QQ1AAA.cbr" cabrillo)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "logcheck.exe exit ${exit_code}, expected 0\n${out}\n${err}\n"
                      "The log:\n${cabrillo}")
endif()
# The console's line ends are CR LF.
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT out MATCHES "^logcheck: QQ1AAA\\.cbr: Cabrillo log, 8 QSOs\nNo findings\\.\n")
  message(FATAL_ERROR "unexpected report:\n${out}")
endif()
if(score STREQUAL "" OR
   NOT out MATCHES "\nScore as the plug-in computes it: ${score} \\(CLAIMED-SCORE: ${score}\\)\nScore with the listed QSOs struck: ${score}\n$")
  message(FATAL_ERROR "score ${score} of the plug-in not in the report:\n${out}")
endif()

# A file that is not there: exit status 2 and one error line naming it.
execute_process(COMMAND ${EMULATOR} "${LOGCHECK}" nosuch.cbr
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE exit_code
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REGEX REPLACE "[0-9a-f]*:?(fixme|err|warn):[^\n]*\n" "" err "${err}")
if(NOT exit_code EQUAL 2 OR
   NOT err MATCHES "^logcheck: nosuch\\.cbr: cannot open: No such file or directory\r?\n$")
  message(FATAL_ERROR "missing file: exit ${exit_code}, stderr [${err}]")
endif()
