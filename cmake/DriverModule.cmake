# kalp_add_module(<target> FILE <windows file name> EXPORTS <version script>
#                 [NO_CORE | OLDER | KERNEL] [DIR <subfolder>] SOURCES ... [LIBS ...])
# Builds one deliverable as a shared object with its Windows file name. Only the
# names in the version script are exported; everything else, the module's own
# operator new and delete included, stays local to the module. A module with
# the core links the core library and its operator new and delete; NO_CORE
# modules keep the runtime's allocator; OLDER modules take the older
# generation's core; KERNEL modules take the kernel-mode core, which binds the
# graphics engine's services (kalpeng) in place of the user-mode ones. DIR puts the file in a subfolder of the module folder
# (a second build of a module under the same Windows name).
function(kalp_add_module target)
  cmake_parse_arguments(ARG "NO_CORE;OLDER;KERNEL" "FILE;EXPORTS;DIR" "SOURCES;LIBS" ${ARGN})
  get_filename_component(base ${ARG_FILE} NAME_WLE)
  get_filename_component(ext ${ARG_FILE} LAST_EXT)
  set(outdir ${KALP_MODULE_DIR})
  if(ARG_DIR)
    set(outdir ${KALP_MODULE_DIR}/${ARG_DIR})
  endif()
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${base}
    SUFFIX ${ext}
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${ARG_EXPORTS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -fno-exceptions -fcheck-new)
  target_link_options(${target} PRIVATE
    "-Wl,--version-script=${ARG_EXPORTS}" "-Wl,-Bsymbolic")
  if(ARG_KERNEL)
    # Only what the engine build reaches is linked, so code it never calls
    # imports nothing.
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    target_link_options(${target} PRIVATE "-Wl,--gc-sections")
    target_link_libraries(${target} PRIVATE common_kernel common_new kalpeng)
  elseif(ARG_OLDER)
    target_link_libraries(${target} PRIVATE common_older common_new)
  elseif(NOT ARG_NO_CORE)
    target_link_libraries(${target} PRIVATE common common_new)
  endif()
  target_link_libraries(${target} PRIVATE platform ${ARG_LIBS})
endfunction()
