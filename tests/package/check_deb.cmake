# Checks the Debian package as a user installing it would meet it: lintian finds no error and no
# warning; the files are where Debian keeps them; the AppStream metadata validates offline; the
# program has the hardening dpkg-buildflags asks for; the unpacked program starts and plays.
#   cmake -DPACKAGE=<.deb> -DSCRATCH=<dir> -DLINTIAN=<path> -DHARDENING_CHECK=<path>
#         -DAPPSTREAMCLI=<path> -P check_deb.cmake
cmake_minimum_required(VERSION 3.25)

function(check text)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${text}")
  endif()
endfunction()

check("no package at ${PACKAGE}" EXISTS ${PACKAGE})
execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${PACKAGE}
                RESULT_VARIABLE status OUTPUT_VARIABLE tags ERROR_VARIABLE ignored)
check("lintian: ${tags}" status EQUAL 0 AND NOT tags MATCHES "(^|\n)[EW]: ")

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND dpkg-deb -x ${PACKAGE} ${SCRATCH} COMMAND_ERROR_IS_FATAL ANY)
set(program ${SCRATCH}/usr/games/zubro)
set(metainfo ${SCRATCH}/usr/share/metainfo/org.example.zubro.metainfo.xml)
foreach(file ${program} ${metainfo} usr/share/man/man6/zubro.6.gz usr/share/doc/zubro/copyright
        usr/share/doc/zubro/changelog.gz usr/share/doc/zubro/README.md.gz
        usr/share/doc/zubro/differences.md.gz usr/share/applications/zubro.desktop
        usr/share/icons/hicolor/64x64/apps/zubro.png usr/share/icons/hicolor/128x128/apps/zubro.png
        usr/share/icons/hicolor/256x256/apps/zubro.png)
  get_filename_component(file ${file} ABSOLUTE BASE_DIR ${SCRATCH})
  check("not in the package: ${file}" EXISTS ${file})
endforeach()

# The licence, in the copyright file and the metadata; the menu entry's action in English.
file(READ ${SCRATCH}/usr/share/doc/zubro/copyright copyright)
check("the copyright file names no MIT (Expat) licence" copyright MATCHES "\nLicense: Expat\n")
file(READ ${metainfo} metadata)
check("the metadata names no MIT licence" metadata MATCHES "<project_license>MIT</project_license>")
file(STRINGS ${SCRATCH}/usr/share/applications/zubro.desktop entry)
list(FIND entry "[Desktop Action english]" action)
list(FIND entry "Exec=zubro --lang en" english)
check("the menu entry has no English action" NOT action EQUAL -1 AND english GREATER action)

execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
check("appstreamcli validate: ${report}" status EQUAL 0)

# Every hardening feature hardening-check knows is found, control-flow protection included.
execute_process(COMMAND ${HARDENING_CHECK} ${program}
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
check("hardening-check: ${report}" status EQUAL 0)
foreach(line "Position Independent Executable: yes" "Stack protected: yes"
        "Fortify Source functions: yes" "Read-only relocations: yes" "Immediate binding: yes"
        "Control flow integrity: yes")
  string(FIND "${report}" "${line}" at)
  check("hardening-check does not find ${line}: ${report}" NOT at EQUAL -1)
endforeach()

# The program from the package, with the libraries its dependencies name: it starts, lists the
# twenty first moves and ends.
execute_process(COMMAND ${program} --version RESULT_VARIABLE status OUTPUT_VARIABLE version)
check("the packaged program does not start: ${version}" status EQUAL 0 AND version STREQUAL "ZUBRO 0.5\n")
file(WRITE ${SCRATCH}/keys "ZL\nEN\n")
execute_process(COMMAND ${program} --headless INPUT_FILE ${SCRATCH}/keys
                RESULT_VARIABLE status OUTPUT_VARIABLE transcript ERROR_VARIABLE screen)
check("the packaged program does not play: ${transcript}${screen}"
      status EQUAL 0 AND transcript MATCHES "\n20 moznych tahu\n")
message(STATUS "${PACKAGE}: lintian clean, metadata valid, hardened, starts")
