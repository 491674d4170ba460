# A printer of the older generation next to one of the newer on a fresh state
# folder: install --legacy, printers marks it, and print sends the same
# job-control header and trailer to its port as the newer printer's.
#   cmake -DDRVHOST=... -DSTATE=... -P legacy_check.cmake
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

expect_run(0 "installed \"Old\"  driver \"[^\"]+ \\(kernel mode\\)\"" install Old --legacy)
expect_run(0 "installed \"New\"" install New)
run_drvhost(0 printers)
if(NOT out MATCHES "Old  driver [^\n]*  \\(older generation, kernel mode\\)\n" OR
   out MATCHES "New  driver [^\n]*older generation")
  message(FATAL_ERROR "printers does not tell the generations apart:\n${out}")
endif()

# The frame of a job: what comes before %!PS-Adobe and after the last %%EOF line.
function(job_frame printer header trailer)
  run_drvhost(0 print ${printer} --pages 2 -o ${STATE}/${printer}.prn)
  file(READ ${STATE}/${printer}.prn job)
  string(FIND "${job}" "%!PS-Adobe-3.0" begin)
  string(FIND "${job}" "%%EOF\n" end REVERSE)
  if(begin EQUAL -1 OR end EQUAL -1)
    message(FATAL_ERROR "${printer}: no PostScript in the job:\n${job}")
  endif()
  string(FIND "${job}" "%QVPS PROPERTY" line)
  if(NOT line EQUAL -1)
    message(FATAL_ERROR "${printer}: a property line reached the port:\n${job}")
  endif()
  string(SUBSTRING "${job}" 0 ${begin} head)
  math(EXPR after "${end} + 6")
  string(SUBSTRING "${job}" ${after} -1 tail)
  set(${header} "${head}" PARENT_SCOPE)
  set(${trailer} "${tail}" PARENT_SCOPE)
endfunction()

job_frame(Old oldHeader oldTrailer)
job_frame(New newHeader newTrailer)
string(ASCII 27 esc)
if(NOT oldHeader MATCHES "^${esc}%-12345X@PJL JOB" OR NOT oldTrailer MATCHES "^${esc}%-12345X@PJL EOJ")
  message(FATAL_ERROR "the older printer's frame:\n${oldHeader}\n...\n${oldTrailer}")
endif()
if(NOT oldHeader STREQUAL newHeader OR NOT oldTrailer STREQUAL newTrailer)
  message(FATAL_ERROR "the generations' frames differ:\n${oldHeader}\n...\n${oldTrailer}\nand\n${newHeader}\n...\n${newTrailer}")
endif()

run_drvhost(0 print Old --pages 1 --show)
if(NOT out MATCHES "job-control header:\n  <ESC>%-12345X@PJL JOB.*%%Page: 1 1\n.*trailer:\n  <ESC>%-12345X@PJL EOJ")
  message(FATAL_ERROR "print --show on the older printer:\n${out}")
endif()
