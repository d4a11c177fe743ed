# Build step (cmake -P): the page's manifest and service worker, written last into the built
# site. The manifest names the icons the render tool made, at their sizes read from the PNGs; the
# worker lists every file of the site and carries a hash of them all, so that each build that
# changes a file has a worker of its own, and so a cache of its own.
#
#   cmake -DSITE=<site folder> -DPAGE=<web/page folder> -P site_worker.cmake

file(GLOB _icons RELATIVE ${SITE} ${SITE}/pictures/icon@*x.png)
list(SORT _icons COMPARE NATURAL)
set(_list "")
foreach(icon IN LISTS _icons)
  # A PNG's width and height: the first two words of its IHDR chunk, at bytes 16 to 23.
  file(READ ${SITE}/${icon} _header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${_header} 0 8 _w)
  string(SUBSTRING ${_header} 8 8 _h)
  math(EXPR _w "0x${_w}")
  math(EXPR _h "0x${_h}")
  string(APPEND _list "    { \"src\": \"${icon}\", \"sizes\": \"${_w}x${_h}\", \"type\": \"image/png\" },\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" PIGMORA_ICONS "${_list}")
configure_file(${PAGE}/manifest.webmanifest ${SITE}/manifest.webmanifest @ONLY)

file(GLOB_RECURSE _files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
set(_sums "")
set(PIGMORA_FILES "")
foreach(f IN LISTS _files)
  file(SHA256 ${SITE}/${f} _sum)
  string(APPEND _sums "${f} ${_sum}\n")
  string(APPEND PIGMORA_FILES "  '${f}',\n")
endforeach()
string(SHA256 _build "${_sums}")
string(SUBSTRING ${_build} 0 16 PIGMORA_BUILD)
configure_file(${PAGE}/sw.js ${SITE}/sw.js @ONLY)
