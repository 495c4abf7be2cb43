# The WebAssembly build's libraries: the ones scripts/web-deps.sh built from Debian's sources into
# TARROWBY_WEB_DEPS, under the same target names the desktop build takes from the system. Each
# library is linked by its full path: a -l flag for one of SDL's libraries would switch on
# emscripten's own port of it, which downloads its sources.
set(TARROWBY_WEB_DEPS "" CACHE PATH "Folder of the web build's libraries (printed by scripts/web-deps.sh)")
if(NOT TARROWBY_WEB_DEPS OR NOT EXISTS "${TARROWBY_WEB_DEPS}/.complete")
  message(FATAL_ERROR "the web build needs its libraries: run scripts/web.sh, or pass "
    "-DTARROWBY_WEB_DEPS=<the folder scripts/web-deps.sh prints>")
endif()

set(TB_WEB_LIB ${TARROWBY_WEB_DEPS}/lib)
set(TB_WEB_INCLUDE ${TARROWBY_WEB_DEPS}/include)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_INCLUDE}/SDL2"
  INTERFACE_LINK_LIBRARIES "${TB_WEB_LIB}/libSDL2_ttf.a;${TB_WEB_LIB}/libSDL2_image.a;${TB_WEB_LIB}/libSDL2_mixer.a;${TB_WEB_LIB}/libfreetype.a;${TB_WEB_LIB}/libSDL2.a")
add_library(box2d::box2d INTERFACE IMPORTED)
set_target_properties(box2d::box2d PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_INCLUDE}"
  INTERFACE_LINK_LIBRARIES "${TB_WEB_LIB}/libbox2d.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_INCLUDE}"
  INTERFACE_LINK_LIBRARIES "${TB_WEB_LIB}/libsqlite3.a")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TB_WEB_INCLUDE}")
# One thread in the browser: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED)

# JavaScript written into C++ (EM_JS, EM_ASM) uses '$' names and '' strings.
list(APPEND TB_WARNINGS -Wno-dollar-in-identifier-extension -Wno-invalid-pp-token)
# clang 14 takes C++20 coroutines only through the experimental header.
list(APPEND TB_WARNINGS -Wno-deprecated-experimental-coroutine)

# A throw that nothing catches must unwind as on the desktop (the store is saved on the way out).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The sound synthesizer runs at build time, so it is built for the build machine, not for the browser.
find_program(TB_HOST_CXX NAMES c++ g++ clang++ REQUIRED)

# The page's files (the shell page and what it loads) are put together in site/ of the build tree.
set(TB_WEB_OUT ${CMAKE_BINARY_DIR}/site)

file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

function(tarrowby_web_link target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME tarrowby SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${TB_WEB_OUT})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sMIN_WEBGL_VERSION=1
    -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    # SDL's audio calls these from JavaScript; read from a file, as their '$' would not pass the shell.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json
    "SHELL:--preload-file ${TB_CONTENT_DIR}@/content"
    "SHELL:--exclude-file ${TB_CONTENT_DIR}/README.md")
endfunction()
