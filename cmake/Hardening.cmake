# Release builds get the hardening flags that dpkg-buildflags gives on Debian 12, on every target
# of the project, so that the binaries tested are the ones shipped.
#
#   CXXFLAGS  -g -O2 -ffile-prefix-map=<source>=. -fstack-protector-strong -Wformat
#             -Werror=format-security
#   CPPFLAGS  -Wdate-time -D_FORTIFY_SOURCE=2
#   LDFLAGS   -Wl,-z,relro, plus -Wl,-z,now and PIE as the "hardening=+all" feature set adds
#
# Targets are collected once the whole tree has been read, so targets of directories added
# after this file is included are covered as well.

include_guard(GLOBAL)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)

set(_pigmora_release "$<CONFIG:Release,RelWithDebInfo>")
set(PIGMORA_HARDENING_COMPILE_OPTIONS
    -g -O2 "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." -fstack-protector-strong -Wformat
    -Werror=format-security -Wdate-time)
set(PIGMORA_HARDENING_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)

function(_pigmora_targets_in dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _pigmora_targets_in("${sub}" sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(pigmora_harden_all_targets)
  _pigmora_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    # PIE on every build: it is the compiler's default on Debian anyway and costs nothing.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(PIGMORA_SANITIZE)
      # Fortify and the sanitizers both replace the string functions; they do not mix.
      continue()
    endif()
    target_compile_options(${target} PRIVATE
                           "$<${_pigmora_release}:${PIGMORA_HARDENING_COMPILE_OPTIONS}>")
    target_compile_definitions(${target} PRIVATE "$<${_pigmora_release}:_FORTIFY_SOURCE=2>")
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_link_options(${target} PRIVATE "$<${_pigmora_release}:${PIGMORA_HARDENING_LINK_OPTIONS}>")
    endif()
  endforeach()
endfunction()

cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL pigmora_harden_all_targets)
