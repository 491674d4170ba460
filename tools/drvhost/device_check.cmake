# drvhost device on a fresh state folder: a printer described, changed,
# partly silenced and gone; refused input leaves the saved state as it was.
#   cmake -DDRVHOST=... -DSTATE=... -P device_check.cmake
file(REMOVE_RECURSE ${STATE})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

function(expect_output wanted)
  run_drvhost(0 ${ARGN})
  if(NOT out STREQUAL wanted)
    message(FATAL_ERROR "drvhost ${ARGN}:\n${out}\nexpected:\n${wanted}")
  endif()
endfunction()

# A refused command: one line on stderr, the saved state unchanged.
function(expect_refused wanted)
  set(before "")
  if(EXISTS ${STATE}/registry.reg)
    file(READ ${STATE}/registry.reg before)
  endif()
  run_drvhost(1 ${ARGN})
  if(NOT err STREQUAL "drvhost: ${wanted}\n")
    message(FATAL_ERROR "drvhost ${ARGN}: '${err}', expected 'drvhost: ${wanted}'")
  endif()
  set(after "")
  if(EXISTS ${STATE}/registry.reg)
    file(READ ${STATE}/registry.reg after)
  endif()
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "drvhost ${ARGN} changed the saved state")
  endif()
endfunction()

# Nothing answers before a description exists.
expect_refused("no printer answers at 192.168.1.20" device 192.168.1.20)

# A new printer answers its own address and the default community name.
expect_output("_QVZADC_NetworkAddress=192.168.1.20\n_QVZADC_CommunityName=public\nHardDisk=True\nInTrayEx2=True\nMemorySizeInMByte=384\n"
  device 192.168.1.20 HardDisk=True InTrayEx2=True MemorySizeInMByte=384)
# Kept with the machine, shown by a later run, and changed one value at a time.
expect_output("_QVZADC_NetworkAddress=192.168.1.20\n_QVZADC_CommunityName=public\nHardDisk=True\nInTrayEx2=True\nMemorySizeInMByte=384\n"
  device 192.168.1.20)
expect_output("_QVZADC_NetworkAddress=192.168.1.20\n_QVZADC_CommunityName=office\nHardDisk=False\nInTrayEx2=True\nPaperSizeGroupSetting=4\nMemorySizeInMByte=384\n"
  device 192.168.1.20 HardDisk=False PaperSizeGroupSetting=4 _QVZADC_CommunityName=office)
# NAME= stops the printer answering that value.
expect_output("_QVZADC_NetworkAddress=192.168.1.20\n_QVZADC_CommunityName=office\nInTrayEx2=True\nPaperSizeGroupSetting=4\nMemorySizeInMByte=384\n"
  device 192.168.1.20 HardDisk=)
file(READ ${STATE}/registry.reg saved)
if(NOT saved MATCHES "Network Devices\\\\192\\.168\\.1\\.20\\]")
  message(FATAL_ERROR "the description is not in the saved registry:\n${saved}")
endif()

# Other addresses: IPv6 and host names; each printer is its own.
expect_output("_QVZADC_NetworkAddress=fe80::20\n_QVZADC_CommunityName=public\nInTrayEx1=True\n" device fe80::20 InTrayEx1=True)
expect_output("_QVZADC_NetworkAddress=printer-7.example\n_QVZADC_CommunityName=public\n" device printer-7.example
  _QVZADC_CommunityName=public)

# Refused input stores nothing, not even the values before the bad one.
expect_refused("\"10.0.0.300\" is not a network address" device 10.0.0.300 HardDisk=True)
expect_refused("\"file:x\" is not a network address" device file:x HardDisk=True)
expect_refused("no device value \"Toner\"" device 192.168.1.20 HardDisk=True Toner=Low)
expect_refused("HardDisk takes True or False" device 192.168.1.20 HardDisk=yes)
expect_refused("MemorySizeInMByte takes a decimal number from -2147483648 to 2147483647" device 192.168.1.20
  MemorySizeInMByte=4294967296)
expect_refused("\"HardDisk\" is not NAME=VALUE" device 192.168.1.20 HardDisk)

# A printer that answers nothing any more is gone.
run_drvhost(0 device printer-7.example _QVZADC_NetworkAddress= _QVZADC_CommunityName=)
expect_refused("no printer answers at printer-7.example" device printer-7.example)
expect_run(2 "usage: drvhost" device)
