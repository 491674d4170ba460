# The state folder under concurrent commands and damage:
#   cmake -DDRVHOST=... -DSTATE=... -DPPD_DIR=<model/ppd> -P state_check.cmake
# Many drvhost processes changing one folder at once lose no change; a damaged
# or redirected folder is refused by every command with one line, and nothing
# is written.
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

run_drvhost(0 install P)

# Twelve writers and four readers at once, each its own process. The processes
# run as one pipeline, so none writes to standard output: each reader asks for
# a value that is not there and must find the state whole.
set(commands "")
set(expected "")
foreach(i RANGE 1 12)
  list(APPEND commands COMMAND ${DRVHOST} --state ${STATE} data P Concurrent${i} dword:${i})
  list(APPEND expected 0)
  if(i LESS_EQUAL 4)
    list(APPEND commands COMMAND ${DRVHOST} --state ${STATE} data P Missing)
    list(APPEND expected 1)
  endif()
endforeach()
execute_process(${commands} RESULTS_VARIABLE results OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REPLACE "drvhost: no value \"Missing\"\n" "" unexpected "${errors}")
if(NOT results STREQUAL expected OR NOT unexpected STREQUAL "" OR NOT output STREQUAL "")
  message(FATAL_ERROR "concurrent commands: exits ${results}, expected ${expected}\n${output}${errors}")
endif()
run_drvhost(0 data P)
foreach(i RANGE 1 12)
  if(NOT out MATCHES "\nConcurrent${i}  REG_DWORD  ${i} \\(")
    message(FATAL_ERROR "the change of Concurrent${i} is lost:\n${out}")
  endif()
endforeach()

# The folder as it is now, to put back before each damage.
set(good ${STATE}-good)
set(outside ${STATE}-outside)
file(REMOVE_RECURSE ${good} ${outside})
file(COPY ${STATE}/ DESTINATION ${good})
file(MAKE_DIRECTORY ${outside})
file(READ ${STATE}/registry.reg saved)
string(LENGTH "${saved}" saved_length)
math(EXPR half "${saved_length} / 2")
string(SUBSTRING "${saved}" 0 ${half} first_half)
string(REPLACE "; end of state\n" "" unmarked "${saved}")
set(deep "")
foreach(i RANGE 1 513)
  string(APPEND deep "\\k")
endforeach()
string(REPLACE "; end of state\n" "[HKEY_LOCAL_MACHINE${deep}]\n; end of state\n" too_deep "${saved}")

# Everything in the folder and outside it, names and bytes, as one text.
function(snapshot result)
  file(GLOB_RECURSE names LIST_DIRECTORIES true ${STATE}/* ${outside}/*)
  set(text "")
  foreach(name ${names})
    string(APPEND text "${name}\n")
    if(NOT IS_DIRECTORY ${name} AND NOT IS_SYMLINK ${name})
      file(READ ${name} bytes HEX)
      string(APPEND text "${bytes}\n")
    endif()
  endforeach()
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

# Each command refuses the damaged folder with one line naming why, and changes nothing.
function(expect_refused_by_all wanted)
  foreach(command "printers" "data;P" "data;P;Damage;dword:1" "remove;P" "install;Q")
    snapshot(before)
    run_drvhost(1 ${command})
    if(NOT err MATCHES "^drvhost: [^\n]*${wanted}[^\n]*\n$")
      message(FATAL_ERROR "drvhost ${command}: not the one line '${wanted}':\n${err}")
    endif()
    snapshot(after)
    if(NOT before STREQUAL after)
      message(FATAL_ERROR "drvhost ${command} wrote into the damaged folder")
    endif()
  endforeach()
endfunction()

function(restore)
  file(REMOVE_RECURSE ${STATE} ${outside})
  file(COPY ${good}/ DESTINATION ${STATE})
  file(MAKE_DIRECTORY ${outside})
endfunction()

restore()
file(WRITE ${STATE}/registry.reg "${first_half}")
expect_refused_by_all("registry.reg: cut short: its last line is not ...end of state.")

restore()
file(WRITE ${STATE}/registry.reg "${unmarked}")
expect_refused_by_all("registry.reg: cut short")

restore()
file(WRITE ${STATE}/registry.reg "${too_deep}")
expect_refused_by_all("registry.reg:[0-9]+: key deeper than 512 levels")

restore()
file(RENAME ${STATE}/registry.reg ${outside}/registry.reg)
file(CREATE_LINK ${outside}/registry.reg ${STATE}/registry.reg SYMBOLIC)
expect_refused_by_all("registry.reg: is a symbolic link: refused")

restore()
file(CREATE_LINK ${STATE}/registry.reg ${outside}/registry.reg)
expect_refused_by_all("registry.reg: has another hard link: refused")

restore()
file(REMOVE ${STATE}/registry.reg)
file(MAKE_DIRECTORY ${STATE}/registry.reg)
expect_refused_by_all("registry.reg: is a folder: refused")

restore()
file(MAKE_DIRECTORY ${outside}/descriptions)
file(CREATE_LINK ${outside}/descriptions ${STATE}/printer-descriptions SYMBOLIC)
expect_refused_by_all("printer-descriptions: is a symbolic link: refused")

restore()
file(WRITE ${outside}/OWN.PPD "kept elsewhere\n")
file(MAKE_DIRECTORY ${STATE}/printer-descriptions)
file(CREATE_LINK ${outside}/OWN.PPD ${STATE}/printer-descriptions/OWN.PPD SYMBOLIC)
expect_refused_by_all("OWN.PPD: is a symbolic link: refused")

restore()
file(REMOVE ${STATE}/lock)
file(CREATE_LINK ${outside}/lock ${STATE}/lock SYMBOLIC)
expect_refused_by_all("lock: cannot lock the state folder")

# install --ppd never writes through a planted link to the kept folder.
restore()
file(MAKE_DIRECTORY ${outside}/descriptions)
file(CREATE_LINK ${outside}/descriptions ${STATE}/printer-descriptions SYMBOLIC)
configure_file(${PPD_DIR}/TVLP4150.PPD ${outside}/OWN.PPD COPYONLY)
run_drvhost(1 install Own --ppd ${outside}/OWN.PPD)
file(GLOB planted ${outside}/descriptions/*)
if(planted)
  message(FATAL_ERROR "install --ppd wrote through a link: ${planted}")
endif()

# Put back whole, the folder loads and takes changes again.
restore()
run_drvhost(0 data P Concurrent12)
file(REMOVE_RECURSE ${STATE} ${good} ${outside})
