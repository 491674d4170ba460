# Prints on a fresh state folder as a user does and checks what reached the
# port: the job-control header, and the PostScript from %!PS-Adobe up to its
# %%EOF line run through Ghostscript without error.
#   cmake -DDRVHOST=... -DSTATE=... -DGS=... -P print_check.cmake
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

run_drvhost(0 print --pages 2 -o ${STATE}/job.prn)
# file(READ) hands the text over without its CRs.
file(READ ${STATE}/job.prn job)
string(ASCII 27 esc)
foreach(expected "${esc}%-12345X@PJL JOB" "@PJL ENTER LANGUAGE=POSTSCRIPT" "%!PS-Adobe-3.0\n"
    "%%Pages: 2\n" "%%EOF\n${esc}%-12345X@PJL EOJ")
  string(FIND "${job}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the job has no \"${expected}\":\n${job}")
  endif()
endforeach()

string(FIND "${job}" "%!PS-Adobe" begin)
string(FIND "${job}" "%%EOF\n" end REVERSE)
math(EXPR length "${end} + 6 - ${begin}")
string(SUBSTRING "${job}" ${begin} ${length} postscript)
file(WRITE ${STATE}/job.ps "${postscript}")
execute_process(COMMAND ${GS} -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage ${STATE}/job.ps
  RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT result EQUAL 0 OR "${stdout}${stderr}" MATCHES "Error")
  message(FATAL_ERROR "Ghostscript: exit ${result}\n${stdout}${stderr}")
endif()

# The readable form, and the one-line errors that leave the state as it was.
run_drvhost(0 print --pages 1 --show)
if(NOT out MATCHES "job-control header:\n  <ESC>%-12345X@PJL JOB.*%%Page: 1 1\n.*trailer:\n  <ESC>%-12345X@PJL EOJ")
  message(FATAL_ERROR "print --show:\n${out}")
endif()
file(READ ${STATE}/registry.reg before)
run_drvhost(1 print Nowhere --pages 1)
run_drvhost(1 print --set TVStaple=Sideways)
run_drvhost(1 print ${STATE}/missing.ps)
if(NOT err MATCHES "^drvhost: cannot read [^\n]*\n$")
  message(FATAL_ERROR "an unreadable file: ${err}")
endif()
file(READ ${STATE}/registry.reg after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused print changed the saved registry")
endif()
