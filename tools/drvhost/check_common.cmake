# What drvhost's check scripts share; include it after STATE is set.

# drvhost's simulated machine lives in a folder of its own under TMPDIR, which
# it removes on every exit: each run below checks that none is left.
set(DRVHOST_TMP ${STATE}.tmp)
file(REMOVE_RECURSE ${DRVHOST_TMP})
file(MAKE_DIRECTORY ${DRVHOST_TMP})
set(ENV{TMPDIR} ${DRVHOST_TMP})

# Runs drvhost on STATE with the arguments; fails unless it exits with code.
# Standard output is left in `out`, standard error in `err`.
function(run_drvhost code)
  execute_process(COMMAND ${DRVHOST} --state ${STATE} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT result EQUAL code)
    message(FATAL_ERROR "drvhost ${ARGN}: exit ${result}, expected ${code}\n${stdout}${stderr}")
  endif()
  file(GLOB left ${DRVHOST_TMP}/kalp-machine-*)
  if(left)
    message(FATAL_ERROR "drvhost ${ARGN} left its machine's folder behind: ${left}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()

# run_drvhost, and the output (both streams) must match pattern.
function(expect_run code pattern)
  run_drvhost(${code} ${ARGN})
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "drvhost ${ARGN}: output does not match '${pattern}'\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Adds text to the saved registry as an administrator's edit would: before
# its last line, the end mark that a whole state file ends with.
function(add_to_saved_registry text)
  set(mark "; end of state\n")
  file(READ ${STATE}/registry.reg saved)
  string(LENGTH "${saved}" length)
  string(LENGTH "${mark}" mark_length)
  math(EXPR body_length "${length} - ${mark_length}")
  string(SUBSTRING "${saved}" ${body_length} -1 tail)
  if(NOT tail STREQUAL mark)
    message(FATAL_ERROR "registry.reg does not end with its end mark")
  endif()
  string(SUBSTRING "${saved}" 0 ${body_length} body)
  file(WRITE ${STATE}/registry.reg "${body}${text}\n${mark}")
endfunction()
