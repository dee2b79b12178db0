# Runs one headless script in a fresh data folder. A line "# args: ..." in the
# script adds driver options.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} arg_lines REGEX "^# args: ")
set(extra)
foreach(line ${arg_lines})
  string(REGEX REPLACE "^# args: " "" line "${line}")
  separate_arguments(parts UNIX_COMMAND "${line}")
  list(APPEND extra ${parts})
endforeach()
execute_process(
  COMMAND ${AED360} --headless --script ${SCRIPT} --data-dir ${WORK} --log ${WORK}/aed360.log ${extra}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed with exit code ${rc}")
endif()
