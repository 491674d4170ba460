# drvhost prefs on a fresh state folder: the sheet listed on its start page,
# changes through a page control and through the tree stored on OK (and by
# Apply) and nothing on Cancel, a setting refused with its message box, a
# sub-dialog taking the next lines with its PIN masked, the printer
# properties' installable option, refused lines (status 2, one line, nothing
# stored) and the pictures of --image.
#   cmake -DDRVHOST=... -DSTATE=... -P prefs_check.cmake
file(REMOVE_RECURSE ${STATE})
set(SCRIPTS ${STATE}.scripts)
file(REMOVE_RECURSE ${SCRIPTS})
file(MAKE_DIRECTORY ${SCRIPTS})

include(${CMAKE_CURRENT_LIST_DIR}/check_common.cmake)

function(expect_text text wanted)
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${wanted}\" in:\n${text}")
  endif()
endfunction()

function(expect_no_text text unwanted)
  string(FIND "${text}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "\"${unwanted}\" in:\n${text}")
  endif()
endfunction()

# Runs prefs with the script's lines; out and err as run_drvhost leaves them.
function(run_prefs code name lines)
  file(WRITE ${SCRIPTS}/${name}.txt "${lines}")
  run_drvhost(${code} prefs P ${ARGN} --script ${SCRIPTS}/${name}.txt)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The saved state is what it was before the run.
function(expect_unchanged before what)
  file(READ ${STATE}/registry.reg after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "${what} changed the saved state")
  endif()
endfunction()

# A refused run: status 2, one line on stderr naming the line, nothing stored.
function(expect_refused name lines wanted)
  file(READ ${STATE}/registry.reg before)
  run_prefs(2 ${name} "${lines}" ${ARGN})
  expect_text("${err}" "drvhost: ${wanted}")
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "prefs ${name}: not one line:\n${err}")
  endif()
  expect_unchanged("${before}" "prefs ${name}")
endfunction()

function(tt_option var)
  run_drvhost(0 defaults P)
  string(REGEX MATCH "\n#TTOption=[^\n]*" line "\n${out}")
  set(${var} "${line}" PARENT_SCOPE)
endfunction()

run_drvhost(0 install P)

# Without a script: the pages, the start page's controls, then Cancel.
file(READ ${STATE}/registry.reg before)
run_drvhost(0 prefs P)
# The start page is Paper/Output; the plug-in's Advanced page is there too
# (titles are the model's Japanese texts).
expect_text("${out}" "page 0 \"詳細設定\"\n")
expect_text("${out}" "page 10937 \"用紙/出力\" start\n")
expect_text("${out}" "\n10913 ComboBox enabled visible sel=0:\"Off\" \"Off\"\n")
expect_no_text("${out}" "SysTreeView32")
expect_unchanged("${before}" "prefs without a script")
run_drvhost(0 prefs P --printer)
expect_text("${out}" "page 0 \"Device Settings\" start\n")

# Cancel stores nothing.
tt_option(start)
if(NOT start STREQUAL "\n#TTOption=SubDev")
  message(FATAL_ERROR "unexpected default: ${start}")
endif()
run_prefs(0 cancel "page 詳細設定\ntree #TTOption #1\ncancel\n")
expect_no_text("${out}" "#TTOption=")
tt_option(now)
if(NOT now STREQUAL start)
  message(FATAL_ERROR "Cancel stored a change: ${start} -> ${now}")
endif()
expect_unchanged("${before}" "prefs with Cancel")

# A script that ends with the sheet open cancels it.
run_prefs(0 open "# nothing but a look\npage 0\nshow\n")
expect_text("${out}" " SysTreeView32 enabled visible - \"\"\n")
expect_unchanged("${before}" "prefs ending open")

# OK stores the tree's choice and prints it as defaults does.
run_prefs(0 ok "page 0\ntree #TTOption #1\nok\n")
expect_text("${out}" "#TTOption=DownloadSoft\n")
tt_option(now)
if(NOT now STREQUAL "\n#TTOption=DownloadSoft")
  message(FATAL_ERROR "OK did not store the tree's choice: ${now}")
endif()

# A page control picked by the option keyword behind its entry: stored on OK,
# printed and shown by defaults as it prints it.
run_prefs(0 duplex "pick 10913 DuplexNoTumble\nshow 10913\nok\n")
expect_text("${out}" "10913 ComboBox enabled visible sel=1:\"Long Edge Binding\" \"Long Edge Binding\"\n")
expect_text("${out}" "\nDuplex=DuplexNoTumble\n")
run_drvhost(0 defaults P)
expect_text("${out}" "\nDuplex=DuplexNoTumble\n")

# A setting the plug-in refuses (a stored job with no hard disk) shows its
# message box, answered as a user would, and stores nothing of it.
run_prefs(0 nodisk "pick 10902 Secure\nshow 10902\nok\n")
expect_text("${out}" "messagebox 23118 0x30 \"[内蔵ハードディスク]が[なし]の時は")
expect_text("${out}" "10902 ComboBox enabled visible sel=0:\"通常プリント\" \"通常プリント\"\n")
expect_no_text("${out}" "$JobType=")

# Apply after a page change and after a tree change prints and stores what
# changed; Cancel then stores nothing more.
run_prefs(0 apply "pick 10913 DuplexTumble\napply\npage 0\ntree #TTOption #0\napply\ncancel\n")
expect_text("\n${out}" "\nDuplex=DuplexTumble\n#TTOption=SubDev\n")
run_drvhost(0 defaults P)
expect_text("${out}" "\nDuplex=DuplexTumble\n")
expect_text("${out}" "\n#TTOption=SubDev\n")

# The printer properties: an installable option through the tree, written to
# the printer data and printed as data prints it.
run_drvhost(0 options P TVHardDisk=False)
run_prefs(0 printer "tree TVHardDisk #0\nkey enter\n" --printer)
expect_text("${out}" "FeatureKeyword  REG_BINARY  54 56 48 61 72 64 44 69 73 6b 00 54 72 75 65 00")
run_drvhost(0 options P)
expect_text("${out}" "TVHardDisk=True\n")

# The secure-print dialog opened through the job type takes the next lines;
# its PIN is shown as "****" and never printed.
run_prefs(0 secure "pick 10902 Secure\nclick 10903\ntype 11104 user1\ntype 11106 4711\nshow 11106\nok\nok\n")
expect_text("${out}" "dialog open 11100\n11106 Edit enabled visible - \"****\"\n")
expect_text("${out}" "dialog end 11100 2\n")
expect_text("${out}" "\n$JobType=Secure\n")
expect_no_text("${out}" "4711")

# Refused lines: a bad line before anything opens, an unknown item, an
# unknown control, a disabled Apply, a line after the sheet ended.
expect_refused(bad "page 0\ntree #TTOption #1\nspin 1 up\nok\n" "line 3 \"spin 1 up\": the steps are +N or -N")
expect_refused(tree "tree #TTOption #1\nok\n" "line 1 \"tree #TTOption #1\": the page shown has no tree")
expect_refused(item "page 0\ntree Nope Plain\nok\n" "line 2 \"tree Nope Plain\": no item \"Nope\"")
expect_refused(option "page 0\ntree #TTOption #1\ntree #TTOption Cardboard\nok\n"
  "line 3 \"tree #TTOption Cardboard\": no option \"Cardboard\"")
expect_refused(hidden "page 0\ntree MediaType #1\nok\n" "line 2 \"tree MediaType #1\": the item is not shown")
expect_refused(control "pick 10913 #1\nclick 4711\nok\n" "line 2 \"click 4711\": no control 4711 in the dialog")
expect_refused(entry "pick 10913 Sideways\nok\n"
  "line 1 \"pick 10913 Sideways\": no entry \"Sideways\" in control 10913")
expect_refused(apply "apply\n" "line 1 \"apply\": Apply is disabled: no page changed")
expect_refused(after "pick 10913 #1\nok\nshow\n" "line 3 \"show\": the sheet has ended")
expect_refused(dialog "pick 10902 Secure\nclick 10903\nshow 11104\n"
  "line 3 \"show 11104\": the script ends with dialog 11100 open")
file(WRITE ${SCRIPTS}/missing.txt "")
file(REMOVE ${SCRIPTS}/missing.txt)
run_drvhost(1 prefs P --script ${SCRIPTS}/missing.txt)
run_drvhost(2 prefs P --script)
run_drvhost(2 prefs)
run_drvhost(1 prefs Q)
expect_text("${err}" "drvhost: no printer \"Q\"\n")

# --image: pictures as PNG files.
set(IMAGES ${STATE}.images)
file(REMOVE_RECURSE ${IMAGES})
# Every page and the dialogs opened: colour balance (with its indicator),
# image quality and binding margin; Layout's page with its preview.
run_prefs(0 image
  "page 0\ntree #ICMMethod #0\npage 12223\nclick 12217\nok\nclick 12216\nok\npage 11300\nclick 11314\nok\ncancel\n"
  --image ${IMAGES})
foreach(picture 01-page-10937 02-page-0 03-page-12223 04-dialog-12400 05-dialog-12300 06-page-11300 07-dialog-11500)
  file(READ ${IMAGES}/${picture}.png signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${picture}.png is no PNG file: ${signature}")
  endif()
endforeach()

# The printer properties' Initial Settings page: the account template of the
# model's capabilities, its mode and print-speed priority, the address hidden
# while the printer data holds none.
run_drvhost(0 prefs P --printer)
expect_text("${out}" "page 10100 \"初期設定\"\n")
run_prefs(0 initial "page 10100\nshow\ncancel\n" --printer)
expect_text("${out}" "10107 Button enabled visible unchecked")
expect_text("${out}" "10112 Edit disabled hidden - \"\"\n")
expect_text("${out}" "10117 Static disabled hidden - ")
