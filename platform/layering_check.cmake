# The platform's arrows run one way: machine/ is the ground floor and includes
# no DLL folder's header; <sim/...> is for host/, tools/ and tests, so inside
# platform/ only the sim_*.cpp files beside a DLL and the machine's own
# sources (which implement the machine's <sim/...> headers) include it.
# Run with -DPLATFORM_DIR=<source folder of platform/>.
file(GLOB_RECURSE sources RELATIVE ${PLATFORM_DIR} ${PLATFORM_DIR}/*.cpp ${PLATFORM_DIR}/*.h)
set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^sim/include/")
    continue()
  endif()
  file(STRINGS ${PLATFORM_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(name ${source} NAME)
  foreach(line IN LISTS includes)
    if(source MATCHES "^machine/" AND line MATCHES "\"([a-z0-9_]+)/" AND NOT CMAKE_MATCH_1 MATCHES "^(machine|internal)$")
      string(APPEND faults "\n  ${source}: ${line} (machine/ stands below the DLL folders)")
    endif()
    if(line MATCHES "<sim/")
      if(NOT (name MATCHES "^sim_.*\\.cpp$" OR source MATCHES "^machine/[^/]*\\.cpp$"))
        string(APPEND faults "\n  ${source}: ${line} (<sim/...> is for host/, tools/ and tests)")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "platform includes against its layering:${faults}")
endif()
list(LENGTH sources count)
message(STATUS "platform layering: ${count} files checked")
