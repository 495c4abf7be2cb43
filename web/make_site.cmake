# Puts the page together next to the built game (cmake -P, after each link of the tarrowby target):
#   -DSRC=<web/ of the sources> -DSITE=<the site folder> -DCONTENT=<the build's content folder>
#   -DRSVG=<rsvg-convert>
# The icons are drawn from the game's own miner; the service worker learns every file and a build
# name made from their digest.
foreach(v SRC SITE CONTENT RSVG)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "make_site.cmake needs -D${v}=...")
  endif()
endforeach()

foreach(f index.html loader.js manifest.webmanifest)
  configure_file(${SRC}/${f} ${SITE}/${f} COPYONLY)
endforeach()
configure_file(${CONTENT}/sprites/title_en.svg ${SITE}/title_en.svg COPYONLY)

# The icon: the miner standing on the game's sand, on its sky.
file(READ ${CONTENT}/sprites/miner_idle.svg miner)
string(REGEX REPLACE "^.*<svg[^>]*>" "" miner "${miner}")
string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" miner "${miner}")
file(WRITE ${SITE}/icon.svg
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 64 64\">\n"
  "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
  "<stop offset=\"0\" stop-color=\"#6fb7e8\"/><stop offset=\"1\" stop-color=\"#cfe6f2\"/></linearGradient></defs>\n"
  "<rect width=\"64\" height=\"64\" rx=\"12\" fill=\"url(#sky)\"/>\n"
  "<rect y=\"52\" width=\"64\" height=\"12\" fill=\"#c89a5a\"/>\n"
  "<g transform=\"translate(8 2) scale(0.75)\">${miner}</g>\n</svg>\n")
foreach(size 192 512)
  execute_process(COMMAND ${RSVG} -w ${size} -h ${size} -o ${SITE}/icon-${size}.png ${SITE}/icon.svg
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot draw the ${size} px icon with ${RSVG}")
  endif()
endforeach()
file(REMOVE ${SITE}/icon.svg)

set(files index.html loader.js manifest.webmanifest title_en.svg icon-192.png icon-512.png
  tarrowby.js tarrowby.wasm tarrowby.data)
set(digests "")
set(list "'./'")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} d)
  string(APPEND digests "${d}")
  string(APPEND list ", '${f}'")
endforeach()
string(SHA256 build_id "${digests}")
string(SUBSTRING "${build_id}" 0 16 TB_BUILD_ID)
set(TB_FILES "${list}")
configure_file(${SRC}/sw.js ${SITE}/sw.js @ONLY)
