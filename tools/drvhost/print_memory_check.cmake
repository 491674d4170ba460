# A large PostScript file prints in bounded memory, like a small one: a file
# of about 200 MB without %%Page comments, and one whose only page is one
# 200 MB line, each printed under an address-space limit far below its size,
# with the port's bytes streamed to -o and --show; the peak resident size of
# each print stays under 32 MiB. The files are made here and removed.
#   cmake -DDRVHOST=... -DSTATE=... -DPYTHON=... -DPRLIMIT=... -P print_memory_check.cmake
file(REMOVE_RECURSE ${STATE})
file(MAKE_DIRECTORY ${STATE})

set(limit_bytes 100663296)  # 96 MiB of address space: far below what holding the file takes
set(peak_limit_kib 32768)
set(megabytes 200)

# Runs drvhost under the limit; `peak` is its peak resident size in KiB.
function(print_bounded expected_result)
  execute_process(
    COMMAND ${PYTHON} -c
      "import resource, subprocess, sys; r = subprocess.run(sys.argv[1:]); print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, file=sys.stderr); sys.exit(r.returncode)"
      ${PRLIMIT} --as=${limit_bytes} ${DRVHOST} --state ${STATE} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL expected_result)
    message(FATAL_ERROR "drvhost ${ARGN}: exit ${result}, expected ${expected_result}\n${out}${err}")
  endif()
  string(REGEX MATCH "([0-9]+)\n$" last "${err}")
  set(peak ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(check_peak what)
  if(NOT peak MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${what}: no peak resident size measured")
  endif()
  message(STATUS "${what}: peak resident size ${peak} KiB")
  if(peak GREATER_EQUAL peak_limit_kib)
    message(FATAL_ERROR "${what}: peak resident size ${peak} KiB, not under ${peak_limit_kib} KiB")
  endif()
endfunction()

# A file of `megabytes` MiB from one MiB piece, appended so that this script holds no more.
function(make_file path head piece)
  string(LENGTH "${piece}" piece_length)
  math(EXPR count "1048576 / ${piece_length}")
  string(REPEAT "${piece}" ${count} mib)
  file(WRITE ${path} "${head}")
  foreach(n RANGE 1 ${megabytes})
    file(APPEND ${path} "${mib}")
  endforeach()
endfunction()

# The small file first: installs the default printer and gives the baseline.
file(WRITE ${STATE}/small.ps "%!PS\n0 0 moveto 10 10 lineto stroke\nshowpage\n")
print_bounded(0 print ${STATE}/small.ps -o ${STATE}/small.prn)
check_peak("a 2 KB file")

make_file(${STATE}/lines.ps "%!PS\n" "0 0 moveto 10 10 lineto stroke % a long unpaged document\n")
file(SIZE ${STATE}/lines.ps input_size)
print_bounded(0 print ${STATE}/lines.ps)
check_peak("a 200 MB file without %%Page comments")
string(REGEX MATCH "([0-9]+) bytes to the port" sent "${out}")
if(NOT CMAKE_MATCH_1 GREATER input_size)
  message(FATAL_ERROR "not all of the file reached the port: ${out}")
endif()
print_bounded(0 print ${STATE}/lines.ps -o /dev/null)
check_peak("a 200 MB file to -o")
file(REMOVE ${STATE}/lines.ps)

make_file(${STATE}/oneline.ps "%!PS-Adobe-3.0\n%%Page: 1 1\n" "0 0 moveto 10 10 lineto stroke ")
print_bounded(0 print ${STATE}/oneline.ps --show -o ${STATE}/shown.txt)
check_peak("a page of one 200 MB line shown")
file(READ ${STATE}/shown.txt shown)
if(NOT shown MATCHES "%%Page: 1 1\n.*%%Pages: 1\n.*trailer:\n  <ESC>%-12345X@PJL EOJ")
  message(FATAL_ERROR "print --show of the large page:\n${shown}")
endif()
file(REMOVE ${STATE}/oneline.ps)
file(REMOVE_RECURSE ${STATE})
