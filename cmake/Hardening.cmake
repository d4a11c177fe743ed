# Release builds get the hardening flags of a Debian package build on the system at hand, on
# every target of the project, so that the binaries tested are the ones shipped. They are set
# on the top directory before any target is made, and every directory below inherits them.
#
# The flags are what `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` gives for
# CXXFLAGS, CPPFLAGS and LDFLAGS at configure time, which follows each Debian release (Debian 13
# adds -fstack-clash-protection and -fcf-protection, for one). Without dpkg-buildflags they are
# Debian 12's:
#
#   CXXFLAGS  -g -O2 -ffile-prefix-map=<source>=. -fstack-protector-strong -Wformat
#             -Werror=format-security
#   CPPFLAGS  -Wdate-time -D_FORTIFY_SOURCE=2
#   LDFLAGS   -Wl,-z,relro -Wl,-z,now
#
# PIE is on for every build: it is the compiler's default on Debian anyway and costs nothing.

include_guard(GLOBAL)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(PIGMORA_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(PIGMORA_DPKG_BUILDFLAGS)

# _pigmora_buildflags(<CXXFLAGS|CPPFLAGS|LDFLAGS> <out>): the flags as a list, empty when
# dpkg-buildflags is missing or fails. Run in the source folder, so that -ffile-prefix-map maps
# the sources to ".", as in a package build.
function(_pigmora_buildflags name out)
  set(flags "")
  if(PIGMORA_DPKG_BUILDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${PIGMORA_DPKG_BUILDFLAGS} --get ${name}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(flags "")
    endif()
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

_pigmora_buildflags(CXXFLAGS _cxxflags)
_pigmora_buildflags(CPPFLAGS _cppflags)
_pigmora_buildflags(LDFLAGS _ldflags)
if(_cxxflags AND _cppflags AND _ldflags)
  set(_from "dpkg-buildflags")
else()
  set(_from "Debian 12's list (no dpkg-buildflags)")
  set(_cxxflags -g -O2 "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." -fstack-protector-strong
                -Wformat -Werror=format-security)
  set(_cppflags -Wdate-time -D_FORTIFY_SOURCE=2)
  set(_ldflags -Wl,-z,relro -Wl,-z,now)
endif()
set(PIGMORA_HARDENING_COMPILE_OPTIONS ${_cxxflags} ${_cppflags})
set(PIGMORA_HARDENING_LINK_OPTIONS ${_ldflags})

if(PIGMORA_SANITIZE)
  # Fortify and the sanitizers both replace the string functions; they do not mix.
  return()
endif()
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  list(JOIN PIGMORA_HARDENING_COMPILE_OPTIONS " " _shown_compile)
  list(JOIN PIGMORA_HARDENING_LINK_OPTIONS " " _shown_link)
  message(STATUS "Hardening flags from ${_from}: ${_shown_compile}"
                 " ${_shown_link}")
endif()
set(_pigmora_release "$<CONFIG:Release,RelWithDebInfo>")
add_compile_options("$<${_pigmora_release}:${PIGMORA_HARDENING_COMPILE_OPTIONS}>")
add_link_options("$<${_pigmora_release}:${PIGMORA_HARDENING_LINK_OPTIONS}>")
