# The browser build: the same platform library as the desktop's, the browser's game and its
# bridges, linked into two games that differ only in their main: scoop.js + scoop.wasm, the
# shipped game, with no player bot, and scoop-bot.js + scoop-bot.wasm, the test build that the
# browser tests and the frame benchmark run with ?bot=1. web/dist.mjs then writes the deployable
# folder (the content in packs, the page, the service worker, compressed twins) to SCOOP_WEB_OUT,
# and beside it the test folder, the same with the test build added, to SCOOP_WEB_BOT_OUT.
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
list(REMOVE_ITEM web_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/WebBotMain.cpp)
add_library(scoop_app STATIC ${app_lib_sources} ${web_sources})
target_compile_options(scoop_app PRIVATE ${SCOOP_WARNINGS})
target_include_directories(scoop_app PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(scoop_app SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(scoop_app PUBLIC scoop_replay)
target_link_libraries(scoop_app PUBLIC SDL2::SDL2)
target_compile_definitions(scoop_app PRIVATE SCOOP_FONT_DIR="/fonts")
scoop_app_bot_library()

set(scoop_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
function(scoop_web_game target main platform_lib)
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/web/${main})
  target_compile_options(${target} PRIVATE ${SCOOP_WARNINGS})
  target_link_libraries(${target} PRIVATE ${platform_lib})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createScoop
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # The renderer needs no WebGL extension: enabling them all costs the start time.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_SUPPORT_SIMPLE_ENABLE_EXTENSIONS=0
    -sENVIRONMENT=web
    -lidbfs.js
    "SHELL:-sEXPORTED_FUNCTIONS=_main,_scoop_status_json,_scoop_background,_scoop_save_replay,_scoop_take_frame_times,_scoop_choose_level"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/platform.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/platform.js")
  # Function names kept in the WebAssembly, for a browser profile: cmake -DSCOOP_WEB_PROFILE=ON.
  if(SCOOP_WEB_PROFILE)
    target_link_options(${target} PRIVATE --profiling-funcs)
  endif()
endfunction()
option(SCOOP_WEB_PROFILE "Keep function names in the games' WebAssembly for profiling" OFF)
scoop_web_game(scoop WebMain.cpp scoop_app)
scoop_web_game(scoop-bot WebBotMain.cpp scoop_app_bot)

# The deployable folder. The content goes in packs the page fetches (the first level's before
# the first frame, the others when the game asks for them), so nothing of it is linked in.
find_program(SCOOP_NODE node REQUIRED)
set(SCOOP_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "where the deployable browser build goes")
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
file(GLOB web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.mjs
  ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/icons/*.png)
set(web_dist_args --game ${CMAKE_BINARY_DIR}/out --content ${CMAKE_SOURCE_DIR}/content --font ${scoop_font}
  --page ${CMAKE_SOURCE_DIR}/web --out ${SCOOP_WEB_OUT})
# The same arguments for the browser tests that write builds of their own (a new build
# replacing an old one).
list(JOIN web_dist_args "\", \"" web_dist_json)
file(WRITE ${CMAKE_BINARY_DIR}/web-dist-args.json "[\"${web_dist_json}\"]\n")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-dist.stamp
  COMMAND ${SCOOP_NODE} ${CMAKE_SOURCE_DIR}/web/dist.mjs ${web_dist_args}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-dist.stamp
  DEPENDS scoop ${web_content} ${web_page} ${scoop_font}
  COMMENT "Writing the browser build to ${SCOOP_WEB_OUT}"
  VERBATIM)
add_custom_target(web_dist ALL DEPENDS ${CMAKE_BINARY_DIR}/web-dist.stamp)

# The browser tests' folder: the deployable folder's files and the test build beside them.
set(SCOOP_WEB_BOT_OUT "${CMAKE_SOURCE_DIR}/build/web-bot" CACHE PATH
  "where the browser tests' folder goes (the deployable folder with the test build, scoop-bot, beside it)")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-bot-dist.stamp
  COMMAND ${SCOOP_NODE} ${CMAKE_SOURCE_DIR}/web/dist.mjs --bot-from ${SCOOP_WEB_OUT} --game ${CMAKE_BINARY_DIR}/out
    --out ${SCOOP_WEB_BOT_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-bot-dist.stamp
  DEPENDS scoop-bot ${CMAKE_BINARY_DIR}/web-dist.stamp
  COMMENT "Writing the browser tests' folder to ${SCOOP_WEB_BOT_OUT}"
  VERBATIM)
add_custom_target(web_bot_dist ALL DEPENDS ${CMAKE_BINARY_DIR}/web-bot-dist.stamp)
