# Prints on a fresh state folder as a user does and checks what reached the
# port: the job-control header, the PostScript from %!PS-Adobe up to its
# %%EOF line run through Ghostscript without error and with each page once,
# the copy count and collation in its setup, and what --show decodes.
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

# The PostScript of a job file (from %!PS-Adobe up to its %%EOF line) into `ps_file`,
# run through Ghostscript without error; `sheets` is the count of pages it shows.
function(run_postscript job_file ps_file)
  file(READ ${job_file} job)
  string(FIND "${job}" "%!PS-Adobe" begin)
  string(FIND "${job}" "%%EOF\n" end REVERSE)
  math(EXPR length "${end} + 6 - ${begin}")
  string(SUBSTRING "${job}" ${begin} ${length} postscript)
  file(WRITE ${ps_file} "${postscript}")
  execute_process(COMMAND ${GS} -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox ${ps_file}
    RESULT_VARIABLE result OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT result EQUAL 0 OR "${stdout}${stderr}" MATCHES "Error")
    message(FATAL_ERROR "Ghostscript: exit ${result}\n${stdout}${stderr}")
  endif()
  string(REGEX MATCHALL "%%BoundingBox:" boxes "${stderr}")
  list(LENGTH boxes count)
  set(sheets ${count} PARENT_SCOPE)
endfunction()

run_postscript(${STATE}/job.prn ${STATE}/job.ps)
if(NOT sheets EQUAL 2)
  message(FATAL_ERROR "two generated pages show as ${sheets}")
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

# A directory is no document.
file(MAKE_DIRECTORY ${STATE}/folder.ps)
run_drvhost(1 print ${STATE}/folder.ps)
if(NOT err MATCHES "^drvhost: cannot read [^\n]*folder.ps\": it is a directory\n$")
  message(FATAL_ERROR "a directory: ${err}")
endif()

# Each page of a file once, whether it calls showpage by name or binds it into its procedures.
set(named "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n%%Page: 1 1\n0 0 moveto 9 9 lineto stroke showpage\n")
string(APPEND named "%%Page: 2 2\n0 0 moveto 9 9 lineto stroke showpage\n%%Trailer\n%%EOF\n")
string(REPLACE "%%EndComments\n" "%%EndComments\n/pg {0 0 moveto 9 9 lineto stroke showpage} bind def\n" bound
  "${named}")
string(REPLACE "0 0 moveto 9 9 lineto stroke showpage\n" "pg\n" bound "${bound}")
file(WRITE ${STATE}/named.ps "${named}")
file(WRITE ${STATE}/bound.ps "${bound}")
foreach(document named bound)
  run_drvhost(0 print ${STATE}/${document}.ps -o ${STATE}/${document}.prn)
  run_postscript(${STATE}/${document}.prn ${STATE}/${document}-job.ps)
  if(NOT sheets EQUAL 2)
    message(FATAL_ERROR "the two pages of ${document}.ps show as ${sheets}")
  endif()
endforeach()

# The copy count and collation go into the PostScript's setup.
foreach(copies 1 2 9999)
  run_drvhost(0 print --pages 1 --copies ${copies} -o ${STATE}/copies-${copies}.prn)
  file(READ ${STATE}/copies-${copies}.prn job)
  string(FIND "${job}" "%%BeginNonPPDFeature: NumCopies ${copies}\n<</NumCopies ${copies}>>setpagedevice\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no count of ${copies} copies in:\n${job}")
  endif()
endforeach()
foreach(collate True False)
  run_drvhost(0 print --pages 1 --set Collate=${collate} -o ${STATE}/collate.prn)
  file(READ ${STATE}/collate.prn job)
  string(FIND "${job}" "%%BeginFeature: *Collate ${collate}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no Collate ${collate} in:\n${job}")
  endif()
endforeach()

# A Proof job printed as its own (no escape from the user interface): held only
# with more than one copy. Its names in the header, shown from code page 932:
# the document through the account form, the job name through the hold.
set(printer "Tevra Color Lumaprint 4150D")
run_drvhost(0 data "${printer}" OEMDisablePSFeatures dword:1)
run_drvhost(0 data "${printer}" OEMSecurePrintUserName sz:alice)
# the model's capabilities without the one that stops the account form after the account id
run_drvhost(0 data "${printer}" OEMSupportCapability binary:eafe2300000000000000000000000000)
run_drvhost(0 options "${printer}" TVHardDisk=True)
set(proof --pages 1 --set $JobType=Proof --set $SpecifyDocName=Input --set $DocumentName=ﾐﾂﾓﾘｼｮ
  --doc 見積書2026 --user 佐藤 --show)
run_drvhost(0 print ${proof} --copies 1)
if(out MATCHES "HOLD")
  message(FATAL_ERROR "a Proof job of one copy is held:\n${out}")
endif()
run_drvhost(0 print ${proof} --copies 2)
foreach(expected "@JOAU=佐藤\"\n" "@ACNA=見積書2026\"\n" "@PJL SET HOLD=PROOF\n" "@PJL SET JOBNAME=\"ﾐﾂﾓﾘｼｮ\"\n")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "print --show has no \"${expected}\":\n${out}")
  endif()
endforeach()

# Bytes of the PostScript that do not decode show as hex, a Shift-JIS pair as its character.
string(ASCII 140 169 128 160 253 129 raw)
file(WRITE ${STATE}/raw.ps "%!PS-Adobe-3.0\n%%Page: 1 1\n%%PageMedia: ${raw} x\nshowpage\n")
run_drvhost(0 print ${STATE}/raw.ps --show)
string(FIND "${out}" "\n  %%PageMedia: 見<80><A0><FD><81> x\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "print --show of raw bytes:\n${out}")
endif()
