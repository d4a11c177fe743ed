# How the game reaches a desktop: install rules (GNUInstallDirs, DESTDIR staging), the desktop
# entry, the AppStream metainfo, the hicolor icons, the manual page and the Debian package.

if(NOT PIGMORA_BUILD_UI)
  return()
endif()

include(GNUInstallDirs)

# The one name under which the desktop knows the game: desktop entry, metainfo and icon.
set(PIGMORA_APP_ID io.github.pigmora.pigmora)
set(PIGMORA_ICON_SIZES 16 24 32 48 64 128 256)
set(_pkg_src ${PROJECT_SOURCE_DIR}/packaging)
set(_pkg_bin ${PROJECT_BINARY_DIR}/packaging)

# The icons are drawn by the code that draws the window icon, never kept as files.
add_executable(pigmora_render_icons ${PROJECT_SOURCE_DIR}/ui/pictures/tools/render_icons.cpp)
target_link_libraries(pigmora_render_icons PRIVATE ui_pictures)
set_target_properties(pigmora_render_icons PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_pkg_bin})

set(_icon_files)
foreach(size IN LISTS PIGMORA_ICON_SIZES)
  list(APPEND _icon_files ${_pkg_bin}/icons/${size}x${size}/apps/${PIGMORA_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${_icon_files}
  # Qt wants a runtime folder; one in the build tree, which Qt makes with mode 0700 itself.
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${_pkg_bin}/runtime
          $<TARGET_FILE:pigmora_render_icons> write ${_pkg_bin}/icons ${PIGMORA_APP_ID}
          ${PIGMORA_ICON_SIZES}
  DEPENDS pigmora_render_icons
  COMMENT "Rendering the hicolor icons"
  VERBATIM)

# Debian wants the manual page and the changelog compressed without a time stamp.
find_program(PIGMORA_GZIP gzip REQUIRED)
set(_gzipped)
foreach(file pigmora.6 changelog)
  add_custom_command(
    OUTPUT ${_pkg_bin}/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${_pkg_src}/${file} ${_pkg_bin}/${file}
    COMMAND ${PIGMORA_GZIP} -9nf ${_pkg_bin}/${file}
    DEPENDS ${_pkg_src}/${file}
    VERBATIM)
  list(APPEND _gzipped ${_pkg_bin}/${file}.gz)
endforeach()

add_custom_target(pigmora_packaging_files ALL DEPENDS ${_icon_files} ${_gzipped})

install(TARGETS pigmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install also drops the compiler's notes, as Debian's own packages do.
string(CONFIGURE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "@CMAKE_STRIP@" --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/pigmora"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]] _strip_notes @ONLY)
install(CODE "${_strip_notes}")
install(FILES ${_pkg_src}/pigmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${PIGMORA_APP_ID}.desktop)
install(FILES ${_pkg_src}/${PIGMORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS PIGMORA_ICON_SIZES)
  install(FILES ${_pkg_bin}/icons/${size}x${size}/apps/${PIGMORA_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${_pkg_bin}/pigmora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_pkg_src}/copyright ${_pkg_bin}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pigmora)
install(FILES ${_pkg_src}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pigmora)

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pigmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Pigmora developers")
set(CPACK_PACKAGE_CONTACT "Pigmora developers <pigmora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "map-colouring puzzle game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Colour a fixed map of 56 white spaces among eight pre-coloured regions with\n"
    "red, blue, yellow and green, so that no two spaces that share an edge have\n"
    "the same colour. Every space filled scores a point and 55 points win; a\n"
    "space whose neighbours already show all four colours can never be filled,\n"
    "and clicking it loses. Seven starting boards and a how-to-play window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pigmora.github.io/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the libraries: Qt's Wayland platform and the bell that a Wayland desktop plays; the
# faces of the game's texts; and a proportional sans for the menus, which use the system's
# sans-serif, Liberation Mono where fonts-liberation alone is installed.
# The depends group of tools/debian-packages.
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/debian-packages _pkg_lines REGEX "^depends[ \t]+")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/debian-packages)
list(TRANSFORM _pkg_lines REPLACE "^depends[ \t]+([^ \t#]+).*$" "\\1")
list(JOIN _pkg_lines ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
