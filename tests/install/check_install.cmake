# Installs the build into a fresh prefix, as `cmake --install` does for a user, and checks what
# lands where Debian keeps it: the program runs; the desktop entry passes desktop-file-validate
# and names a program and an icon that were installed; the icons are PNGs of 64, 128 and 256
# px; the manual page renders without a warning and names every option of the program's --help
# and every command of the game.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch dir> -DDESKTOP_FILE_VALIDATE=<path> -DMAN=<path>
#         -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

# Fails with the text unless the condition (the arguments after it, as for if()) holds.
function(check text)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
check("cmake --install failed: ${log}" status EQUAL 0)

set(program ${PREFIX}/bin/zubro)
set(manual ${PREFIX}/share/man/man6/zubro.6)
set(entry ${PREFIX}/share/applications/zubro.desktop)
set(icon ${PREFIX}/share/icons/hicolor/64x64/apps/zubro.png)
foreach(file ${program} ${manual} ${entry} ${icon})
  check("not installed: ${file}" EXISTS ${file})
endforeach()

execute_process(COMMAND ${program} --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
check("the installed program does not run: ${version}" status EQUAL 0 AND version STREQUAL "ZUBRO 0.5\n")

# The desktop entry: valid without a single remark, and pointing at what is installed.
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry}
                RESULT_VARIABLE status OUTPUT_VARIABLE remarks ERROR_VARIABLE remarks)
string(LENGTH "${remarks}" remarks_length)
check("desktop-file-validate: ${remarks}" status EQUAL 0 AND remarks_length EQUAL 0)
file(STRINGS ${entry} exec REGEX "^Exec=")
list(GET exec 0 exec) # the entry's own; its actions' come after
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec_program "${exec}")
check("Exec names ${exec_program}, not the installed program" EXISTS ${PREFIX}/bin/${exec_program})
file(STRINGS ${entry} icon_name REGEX "^Icon=")
check("${icon_name} is not the installed icon" icon_name STREQUAL "Icon=zubro")

# The icons: the PNG signature, then the header chunk with the width and height of each size.
foreach(size_hex "64|00000040" "128|00000080" "256|00000100")
  string(REPLACE "|" ";" size_hex ${size_hex})
  list(GET size_hex 0 size)
  list(GET size_hex 1 hex)
  set(file ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/zubro.png)
  check("not installed: ${file}" EXISTS ${file})
  file(READ ${file} header LIMIT 24 HEX)
  check("the ${size} px icon is no ${size} x ${size} PNG: ${header}"
        header STREQUAL "89504e470d0a1a0a0000000d49484452${hex}${hex}")
endforeach()

# The manual page, rendered by man as a user reads it (no hyphenation, so that every option
# stands whole), with groff's warnings on.
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} --warnings --nh -l ${manual}
                RESULT_VARIABLE status OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
check("man -l failed: ${warnings}" status EQUAL 0)
string(LENGTH "${warnings}" warnings_length)
check("man -l warns: ${warnings}" warnings_length EQUAL 0)
foreach(section "ZUBRO(6)" "NAME" "SYNOPSIS" "OPTIONS" "MOVE ENTRY" "COMMANDS")
  string(FIND "${page}" "${section}" at)
  check("the manual page has no ${section}" NOT at EQUAL -1)
endforeach()
execute_process(COMMAND ${program} --help OUTPUT_VARIABLE help)
string(REGEX MATCHALL "--[a-z]+" options "${help}")
check("--help lists no options" options)
foreach(option ${options} AN EN PB SP ZL TI MZ ZU BE)
  string(FIND "${page}" "${option}" at)
  check("the manual page does not mention ${option}" NOT at EQUAL -1)
endforeach()
message(STATUS "installed into ${PREFIX}: program, manual page, desktop entry, icon")
