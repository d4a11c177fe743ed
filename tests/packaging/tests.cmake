# The packaging checks: validators, the staged install, the hardening and the Debian package.
# Exit code 77 means a validator is not installed.

set(_pkg_tests ${CMAKE_CURRENT_LIST_DIR})
set(_pkg_layout ${PIGMORA_APP_ID} ${PROJECT_VERSION} $<TARGET_FILE:pigmora_render_icons>
                ${PIGMORA_ICON_SIZES})
# The hardening flags and lintian's view of the package belong to release builds; the sanitizer
# build is a debug build.
set(_pkg_release no)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$" AND NOT PIGMORA_SANITIZE)
  set(_pkg_release yes)
endif()

add_test(NAME packaging.desktop_entry
         COMMAND bash ${_pkg_tests}/desktop_entry.sh ${PROJECT_SOURCE_DIR}/packaging/pigmora.desktop)
add_test(NAME packaging.metainfo
         COMMAND bash ${_pkg_tests}/metainfo.sh
                 ${PROJECT_SOURCE_DIR}/packaging/${PIGMORA_APP_ID}.metainfo.xml)
add_test(NAME packaging.staged_install
         COMMAND bash ${_pkg_tests}/staged_install.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR}
                 $<CONFIG> ${_pkg_layout})
add_test(NAME packaging.deb
         COMMAND bash ${_pkg_tests}/deb_package.sh ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR}
                 ${_pkg_release} ${_pkg_layout})
# The installed game's window matches its desktop entry, on X11 and on Wayland.
add_test(NAME packaging.launcher
         COMMAND bash ${_pkg_tests}/launcher.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG>
                 ${PIGMORA_APP_ID})
set(_pkg_all packaging.desktop_entry packaging.metainfo packaging.staged_install packaging.deb
             packaging.launcher)

if(_pkg_release)
  add_test(NAME packaging.hardening
           COMMAND bash ${_pkg_tests}/hardening.sh ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} $<CONFIG>
                   ${PROJECT_SOURCE_DIR})
  list(APPEND _pkg_all packaging.hardening)
endif()

set_tests_properties(${_pkg_all} PROPERTIES SKIP_RETURN_CODE 77 LABELS packaging)
# cmake --install rewrites install_manifest.txt in the build folder.
set_tests_properties(packaging.staged_install packaging.launcher PROPERTIES RESOURCE_LOCK pigmora_install)
if(TEST packaging.hardening)
  set_tests_properties(packaging.hardening PROPERTIES RESOURCE_LOCK pigmora_install)
endif()
