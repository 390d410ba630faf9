# The browser page of heroes-road: the game as heroes-road.js and .wasm, its content and font as
# heroes-road.data, and index.html, which hands the game the portal identity from its address.
set(HR_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set_target_properties(heroes-road PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${HR_WEB_PAGE_DIR})

# Debian's emcc needs acorn from Debian's node modules when it optimises the JavaScript.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# The CJK face cut down to every character the shipped texts use, remade when a text changes.
set(font ${CMAKE_BINARY_DIR}/font/game-font.otf)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
add_custom_command(OUTPUT ${font}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/web-font.sh ${CMAKE_BINARY_DIR}/font
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-font.sh ${text_sources}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} VERBATIM)
add_custom_target(hr_web_font DEPENDS ${font})
add_dependencies(heroes-road hr_web_font)
target_link_options(heroes-road PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sPTHREAD_POOL_SIZE=4 -sEXIT_RUNTIME=0 -lidbfs.js
  # SDL's audio and its calls through function pointers need these from emscripten's library;
  # a file, because CMake and Ninja would mangle the "$" on a command line.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/library-functions.json"
  "-sEXPORTED_RUNTIME_METHODS=@${CMAKE_CURRENT_LIST_DIR}/runtime-methods.json"
  "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${font}@/fonts/game-font.otf"
  "SHELL:--exclude-file *.md")
# The content is packed at the link: a changed layout or text links the page again.
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET heroes-road APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/pre.js ${CMAKE_CURRENT_LIST_DIR}/library-functions.json ${font} ${content_files})
add_custom_command(TARGET heroes-road POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/index.html ${HR_WEB_PAGE_DIR}/index.html)
