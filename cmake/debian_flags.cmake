# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on: the
# stack protector, FORTIFY_SOURCE, format checks, and full RELRO with BIND_NOW at link time. The
# optimisation and debug flags it would add are left out: the build type sets those.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(zubro_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            "DEB_${kind}_MAINT_STRIP=-g -O2" ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

zubro_debian_flags(CPPFLAGS cpp_flags)
zubro_debian_flags(CXXFLAGS cxx_flags)
zubro_debian_flags(LDFLAGS ld_flags)
add_compile_options(${cpp_flags} ${cxx_flags})
add_link_options(${ld_flags})

# Control-flow protection (the processor's indirect-branch tracking and shadow stack), which
# this dpkg-buildflags does not give yet: the code is compiled for it and the program marked as
# such. Debian 12's C start-up files carry no mark of their own, which would leave the program
# unmarked, so the linker is told to mark it all the same (-z ibt, -z shstk).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fcf-protection ZUBRO_CF_PROTECTION)
if(ZUBRO_CF_PROTECTION)
  add_compile_options(-fcf-protection)
  add_link_options(-fcf-protection -Wl,-z,ibt -Wl,-z,shstk)
endif()
message(STATUS "Debian hardening flags: ${cpp_flags} ${cxx_flags}; linking ${ld_flags}")
