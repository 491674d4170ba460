# cmake -DCUPSTESTPPD=<program> -DPPD=<file> -P cupstestppd.cmake
# Fails on any error and on every warning except the two kinds that the
# plug-ins' fixed keywords cause: their "KAI" size names are no standard size
# names, and their slip-sheet keywords share a prefix.
execute_process(COMMAND ${CUPSTESTPPD} -W none -v ${PPD}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cupstestppd failed (${rc}) on ${PPD}")
endif()
string(REGEX MATCHALL "WARN[^\n]*" warnings "${out}")
set(unexpected 0)
foreach(warning IN LISTS warnings)
  if(NOT warning MATCHES "Size \"(QV|TV)(8|16)-KAI(-GCO)?\" should be"
     AND NOT warning MATCHES "(QV|TV)SlipSheet shares a common prefix with (QV|TV)SlipSheet")
    message(SEND_ERROR "unexpected warning: ${warning}")
    set(unexpected 1)
  endif()
endforeach()
if(unexpected)
  message(FATAL_ERROR "cupstestppd warned on ${PPD}")
endif()
