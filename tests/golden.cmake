# Runs BINARY on INPUT and compares stdout and exit status with the golden files.
execute_process(COMMAND ${BINARY}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status)
file(READ ${EXPECTED_DIR}/${NAME}.out expected)
set(expected_status 0)
if(EXISTS ${EXPECTED_DIR}/${NAME}.status)
  file(STRINGS ${EXPECTED_DIR}/${NAME}.status expected_status LIMIT_COUNT 1)
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}")
endif()
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "standard output differs\n--- expected\n${expected}--- actual\n${actual}")
endif()
