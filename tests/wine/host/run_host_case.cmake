# Runs stand_in_host.exe once under Wine in a fresh folder and checks its exit
# code and what it wrote on stderr. Called by CTest with -D variables:
# EMULATOR, HOST, WORK_DIR, INPUTS, EXPECTED_EXIT, EXPECTED_STDERR, HOST_ARGS.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB inputs "${INPUTS}/*.adi")
file(COPY ${inputs} DESTINATION "${WORK_DIR}")

execute_process(COMMAND ${EMULATOR} "${HOST}" ${HOST_ARGS}
                WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE exit_code
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
# Wine's own diagnostics (fixme:, err:) are not the program's.
string(REGEX REPLACE "[0-9a-f]*:?(fixme|err|warn):[^\n]*\n" "" err "${err}")

if(NOT exit_code STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "exit code ${exit_code}, expected ${EXPECTED_EXIT}\n"
                      "stdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "${EXPECTED_STDERR}")
  message(FATAL_ERROR "stderr does not match ${EXPECTED_STDERR}\n"
                      "stderr: [${err}]")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "nothing expected on stdout, got: [${out}]")
endif()
