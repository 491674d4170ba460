# Runs drvhost's printer-event commands on a fresh state folder and checks what
# the plug-in leaves in the printer data: cmake -DDRVHOST=... -DSTATE=... -P printer_events_check.cmake
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

# Rewrites one value of the saved registry, as an administrator's edit would.
function(edit_value pattern to)
  file(READ ${STATE}/registry.reg text)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "registry.reg has no value matching ${pattern}")
  endif()
  string(REGEX REPLACE "${pattern}" "${to}" text "${text}")
  file(WRITE ${STATE}/registry.reg "${text}")
endfunction()

set(id "[0-9a-f]+-[0-9a-f]+-[0-9a-f]+-[0-9a-f]+-[0-9a-f]+")
set(dword "REG_DWORD  [0-9]+ \\(0x[0-9a-f]+\\)")
expect_run(0 "printer ID (${id})\nPRINTER_EVENT_INITIALIZE S_OK\ndefault DEVMODE [0-9]+ bytes, plug-in part 328 bytes\n"
  install Office --port LPT1:)
string(REGEX MATCH "${id}" office_id "${out}")

# What the plug-in stores at installation for model 9011.
expect_run(0 "^SPLUserModePrinterDriver  REG_SZ  \"kalpdrvm.dll\"
OEMPrinterID  REG_SZ  \"${office_id}\"
OEMSupportCapability  REG_BINARY  ([0-9a-f][0-9a-f] ?)+
SupportJobOwnerTool  ${dword}
OEMSupportJCL  ${dword}
OEMSupportVestrel  ${dword}
OEMSupportSecurePrint  ${dword}
OEMNetAddress  REG_SZ  \"\"
OEMLastCheckedPort  REG_SZ  \"LPT1:\"
Protocol  ${dword}
$" data Office)
string(REGEX MATCH "OEMSupportJCL  REG_DWORD  [0-9]+" jcl "${out}")
string(REGEX MATCH "OEMSupportCapability  REG_BINARY  [0-9a-f ]+" capability "${out}")
string(LENGTH "${capability}" capability_length)
if(NOT capability_length EQUAL 81)  # 16 bytes shown as "xx" with blanks between
  message(FATAL_ERROR "the capability is not 16 bytes: ${capability}")
endif()
file(READ ${STATE}/registry.reg saved)
if(NOT saved MATCHES "\\\\Printers\\\\Office\\]\n[^[]*\"Default DevMode\"=hex:")
  message(FATAL_ERROR "Office has no default DEVMODE in the saved registry")
endif()

# An upgrade stores the model's answers again and keeps the network address.
edit_value("\"OEMSupportJCL\"=dword:[0-9a-f]+" "\"OEMSupportJCL\"=dword:00000063")
edit_value("\"OEMNetAddress\"=\"\"" "\"OEMNetAddress\"=\"192.0.2.7\"")
expect_run(0 "OEMSupportJCL  REG_DWORD  99 " data Office)
expect_run(0 "^upgraded \"Office\"\nUpgradePrinter S_OK\n$" upgrade Office)
expect_run(0 "\n${jcl} " data Office)
if(NOT out MATCHES "\nOEMNetAddress  REG_SZ  \"192.0.2.7\"\n")
  message(FATAL_ERROR "the upgrade changed the network address\n${out}")
endif()
expect_run(1 "^drvhost: no printer \"Nobody\"\n$" upgrade Nobody)

# Removal tells the plug-in first; its per-user key goes with the printer.
add_to_saved_registry("\n[HKEY_CURRENT_USER\\Software\\Tevra\\Tevra PostScript Printer Driver\\PrinterDriverData\\${office_id}]\n@=hex:40,00,00,00\n")
expect_run(0 "^PRINTER_EVENT_DELETE S_OK\nremoved \"Office\"\n1 per-user keys removed\n$" remove Office)
expect_run(1 "drvhost: no printer \"Office\"" data Office)
expect_run(2 "usage: drvhost" data)
expect_run(2 "usage: drvhost" upgrade)
file(REMOVE_RECURSE ${STATE})
