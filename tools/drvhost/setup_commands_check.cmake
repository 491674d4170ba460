# Runs drvhost's installer commands on a fresh state folder and checks what
# each one answers: cmake -DDRVHOST=... -DSTATE=... -P setup_commands_check.cmake
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

# A per-user key as the user-interface plug-in leaves it, written into the saved registry.
function(add_user_key id)
  add_to_saved_registry("\n[HKEY_CURRENT_USER\\Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData\\${id}]\n@=hex:40,00,00,00\n")
endfunction()

set(id "[0-9a-f]+-[0-9a-f]+-[0-9a-f]+-[0-9a-f]+-[0-9a-f]+")
expect_run(0 "no printers" printers)
expect_run(0 "installed \"Tevra Color Lumaprint 4150D\".*\nprinter ID ${id}\n" install)
expect_run(0 "installed \"Office\".*port LPT1:.*printer ID ${id}" install Office --port LPT1:)
string(REGEX MATCH "${id}" office_id "${out}")
expect_run(1 "drvhost: printer \"Office\" exists" install Office)
expect_run(0 "Office  driver .*\n  C:.*\\\\kalpdrvj.fpl\n.*\\\\kalpdrvz.dll\n" printers --files)

# Office's own key, and one of a printer removed earlier.
add_user_key(${office_id})
add_user_key(0b6f3e2a-1c4d-4e5f-8a9b-0c1d2e3f4a5b)
expect_run(0 "removed \"Office\"\n2 per-user keys removed" remove Office)
expect_run(1 "drvhost: no printer \"Office\"" remove Office)
expect_run(0 "^Tevra Color Lumaprint 4150D  driver [^\n]*\n$" printers)
expect_run(2 "usage: drvhost" printers --bogus)
file(REMOVE_RECURSE ${STATE})
