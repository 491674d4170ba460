# What drvhost refuses in its arguments, and how every refusal ends: one line
# on stderr, a non-zero exit, the saved state as it was and no machine folder
# left in TMPDIR, on one state folder:
#   cmake -DDRVHOST=... -DSTATE=... -P arguments_check.cmake
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

run_drvhost(0 install P)
run_drvhost(0 data P Text sz:kept)

# Bytes no argument may carry.
string(ASCII 10 lf)
string(ASCII 9 tab)
string(ASCII 127 del)
string(ASCII 194 133 nel)             # U+0085, a C1 control
string(ASCII 192 128 nul2)            # NUL in two bytes
string(ASCII 193 138 lf2)             # line feed in two bytes
string(ASCII 224 128 138 lf3)         # line feed in three bytes
string(ASCII 240 128 128 138 lf4)     # line feed in four bytes
string(ASCII 237 160 128 surrogate)   # U+D800
string(ASCII 244 144 128 128 beyond)  # U+110000
string(ASCII 227 129 cut)             # the first two bytes of a three-byte form
string(ASCII 128 stray)               # a continuation byte alone
string(ASCII 255 ff)

set(control "holds a control character")
set(utf8 "is not UTF-8")
# Each case: the arguments between commas, "|", the refusal's text (a regular expression).
set(cases
  "install,a${lf}b|${control}"
  "install,a${tab}b|${control}"
  "install,a${del}b|${control}"
  "install,a${nel}b|${control}"
  "install,Q,--port,LPT${lf}1:|${control}"
  "data,P,${lf}Text,sz:x|${control}"
  "data,P,Text,sz:a${lf}b|${control}"
  "print,P,--doc,a${lf}b|${control}"
  "print,P,--user,a${tab}b|${control}"
  "defaults,P,$DocumentName=a${lf}b|${control}"
  "install,${nul2}|${utf8}"
  "install,a${lf2}b|${utf8}"
  "data,P,Text,sz:a${lf3}b|${utf8}"
  "data,P,a${lf4}b,sz:x|${utf8}"
  "install,${surrogate}|${utf8}"
  "install,${beyond}|${utf8}"
  "install,abc${cut}|${utf8}"
  "options,P${stray}|${utf8}"
  "defaults,P,$DocumentName=${ff}|${utf8}"
  "--state,${STATE}${lf}|${control}"
)
file(READ ${STATE}/registry.reg before)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts reason)
  string(REPLACE "," ";" parts "${parts}")
  run_drvhost(1 ${parts})
  if(NOT err MATCHES "^drvhost: [^\n]*${reason}[^\n]*\n$")
    message(FATAL_ERROR "drvhost ${parts}: not the one-line refusal \"${reason}\":\n${err}")
  endif()
endforeach()
# An empty port (a list drops empty items, so it is passed by hand).
execute_process(COMMAND ${DRVHOST} --state ${STATE} install Q --port ""
  RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 1 OR NOT err STREQUAL "drvhost: --port takes a port name\n")
  message(FATAL_ERROR "install --port \"\": exit ${result}\n${err}")
endif()
file(READ ${STATE}/registry.reg after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused argument changed the saved state")
endif()
run_drvhost(0 printers)
if(NOT out STREQUAL "P  driver \"Tevra Color Lumaprint 4150D PS\"  port FILE:\n")
  message(FATAL_ERROR "a refused argument added a printer:\n${out}")
endif()

# Unicode that is neither a control character nor malformed passes.
run_drvhost(0 data P Text "sz:見積書 😀")
run_drvhost(0 data P Text)
if(NOT out STREQUAL "Text  REG_SZ  \"見積書 😀\"\n")
  message(FATAL_ERROR "a text outside ASCII does not come back:\n${out}")
endif()

# A state folder that is a file, or lies below one, is refused by every command alike.
file(WRITE ${STATE}.file "not a folder\n")
foreach(command printers install "defaults;P")
  foreach(folder ${STATE}.file ${STATE}.file/below)
    run_drvhost(1 --state ${folder} ${command})
    if(NOT err MATCHES "^drvhost: the state folder \"${folder}\" is not a folder[^\n]*\n$")
      message(FATAL_ERROR "drvhost --state ${folder} ${command}: not the one-line refusal:\n${err}")
    endif()
  endforeach()
endforeach()
file(REMOVE ${STATE}.file)

# A failure deep inside a command (the file system's answer for a link that
# points at itself) still ends as one line and removes the machine's folder.
file(CREATE_LINK loop ${STATE}.loop SYMBOLIC)
run_drvhost(1 install Other --ppd ${STATE}.loop)
if(NOT err MATCHES "^drvhost: [^\n]+\n$")
  message(FATAL_ERROR "install --ppd over a link loop: not one line:\n${err}")
endif()
file(REMOVE ${STATE}.loop)

# Every command names a missing printer alike.
foreach(command upgrade remove data options defaults print)
  run_drvhost(1 ${command} NoSuch)
  if(NOT err STREQUAL "drvhost: no printer \"NoSuch\"\n")
    message(FATAL_ERROR "drvhost ${command} NoSuch: ${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${STATE})
