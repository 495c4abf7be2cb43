# The browser build's page: the game (tarrowby.js, .wasm, .data), the page around it, its icons, the
# manifest and the service worker, all in site/ of the build tree, ready to be served as they are.
tarrowby_web_link(tarrowby)

# The font goes into the game's data: a browser has no system fonts folder to look in.
set(TB_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${TB_WEB_FONT})
  message(FATAL_ERROR "${TB_WEB_FONT} is missing (install fonts-dejavu-core: scripts/install-deps.sh)")
endif()
add_custom_command(OUTPUT ${TB_CONTENT_DIR}/fonts/DejaVuSans.ttf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TB_CONTENT_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${TB_WEB_FONT} ${TB_CONTENT_DIR}/fonts/DejaVuSans.ttf
  DEPENDS tarrowby_content
  COMMENT "Adding the font to the game's data")
add_custom_target(tarrowby_web_font DEPENDS ${TB_CONTENT_DIR}/fonts/DejaVuSans.ttf)
add_dependencies(tarrowby tarrowby_web_font)

find_program(TB_RSVG rsvg-convert REQUIRED)  # librsvg2-bin: draws the icons
add_custom_command(TARGET tarrowby POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/web -DSITE=${TB_WEB_OUT} -DCONTENT=${TB_CONTENT_DIR}
    -DRSVG=${TB_RSVG} -P ${CMAKE_SOURCE_DIR}/web/make_site.cmake
  COMMENT "Putting the page together in ${TB_WEB_OUT}")
