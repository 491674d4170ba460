# check-modules: every deliverable loads; the kernel-mode build and the
# job-owner library carry no string table, every other module its strings.
#   cmake -DDRVHOST=... -DSTATE=... -P check_modules_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

run_drvhost(0 check-modules)
if(out MATCHES "FAILED")
  message(FATAL_ERROR "check-modules reports a failure:\n${out}")
endif()
foreach(module kalpdrvk\\.dll kalzown32\\.dll)
  if(NOT out MATCHES "(^|\n)${module}  [^\n]*  \\[1\\] -  \\[2\\] -  exports:")
    message(FATAL_ERROR "${module} shows strings or is missing:\n${out}")
  endif()
endforeach()
foreach(module kalpdrvj\\.fpl kalpdrvr\\.dll kalpdrvm\\.dll kalpdrvu\\.dll kalpdrvz\\.dll)
  if(NOT out MATCHES "(^|\n)${module}  [^\n]*  \\[1\\] \"Software[^\n]*\"  \\[2\\] \"kalpdrvj[^\n]*\"  exports:")
    message(FATAL_ERROR "${module} shows no strings or is missing:\n${out}")
  endif()
endforeach()
