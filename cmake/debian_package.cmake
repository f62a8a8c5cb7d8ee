# The Debian package, made by CPack from this build: the program in the games directory, the
# manual page, the changelog, the README and the list of differences from the original
# compressed as Debian keeps them, the copyright file, and the
# files every install has (desktop entry, icon, AppStream metadata). The dependencies are those
# dpkg-shlibdeps finds for the program.
set(ZUBRO_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
set(ZUBRO_MANUAL_GZ ${ZUBRO_DOC_BUILD_DIR}/zubro.6.gz)
set(ZUBRO_CHANGELOG_GZ ${ZUBRO_DOC_BUILD_DIR}/changelog.gz)
set(ZUBRO_README_GZ ${ZUBRO_DOC_BUILD_DIR}/README.md.gz)
set(ZUBRO_DIFFERENCES_GZ ${ZUBRO_DOC_BUILD_DIR}/differences.md.gz)
find_program(GZIP gzip REQUIRED)
# -n leaves the name and time out of the header, so that the same sources give the same package.
foreach(pair "share/man/man6/zubro.6|${ZUBRO_MANUAL_GZ}" "share/doc/changelog|${ZUBRO_CHANGELOG_GZ}"
        "README.md|${ZUBRO_README_GZ}" "docs/differences.md|${ZUBRO_DIFFERENCES_GZ}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 compressed)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${ZUBRO_DOC_BUILD_DIR}
                     COMMAND ${GZIP} -9n -c ${CMAKE_SOURCE_DIR}/${source} > ${compressed}
                     DEPENDS ${CMAKE_SOURCE_DIR}/${source} VERBATIM)
endforeach()
add_custom_target(package_docs ALL DEPENDS ${ZUBRO_MANUAL_GZ} ${ZUBRO_CHANGELOG_GZ}
                  ${ZUBRO_README_GZ} ${ZUBRO_DIFFERENCES_GZ})
install(FILES ${ZUBRO_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES share/doc/copyright ${ZUBRO_CHANGELOG_GZ} ${ZUBRO_README_GZ} ${ZUBRO_DIFFERENCES_GZ}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zubro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT "ZUBRO developers <zubro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess against the computer, with a Czech user interface")
# The long description as the control file has it: lines of at most 80 characters, "." for an
# empty line (CPack puts the leading space before each).
set(CPACK_PACKAGE_DESCRIPTION "\
ZUBRO plays chess on a 640 x 480, 16-colour screen with a bitmapped board,
a status panel and a message area in which the computer thinks aloud. Moves
are typed as origin and destination squares (E2E4), commands as two letters.
.
It also plays without a window (keys from standard input, the messages on
standard output), records the games in PGN, and runs as a UCI engine, with
perft and a benchmark.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Directories as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
