# The browser build: the same platform library as the desktop's, the browser's main and its
# bridges, linked into scoop.js + scoop.wasm + scoop.data (content and font) for web/index.html.
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
list(REMOVE_ITEM web_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
add_library(scoop_app STATIC ${app_lib_sources} ${web_sources})
scoop_link_all(scoop_app)
target_include_directories(scoop_app PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(scoop_app SYSTEM PRIVATE ${STB_INCLUDE_DIR})
foreach(lib scoop_game scoop_sdk scoop_engine)
  if(TARGET ${lib})
    target_link_libraries(scoop_app PUBLIC ${lib})
  endif()
endforeach()
target_link_libraries(scoop_app PUBLIC SDL2::SDL2)
target_compile_definitions(scoop_app PRIVATE SCOOP_FONT_DIR="/fonts")

set(scoop_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
add_executable(scoop ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
scoop_link_all(scoop)
target_link_libraries(scoop PRIVATE scoop_app)
set_target_properties(scoop PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out SUFFIX ".js")
target_link_options(scoop PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createScoop
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -lidbfs.js
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_scoop_status_json,_scoop_background,_scoop_take_frame_times,_scoop_choose_level"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/platform.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${scoop_font}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET scoop APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/nav-bridge.js;${CMAKE_SOURCE_DIR}/web/platform.js")
# Function names kept in scoop.wasm, for a browser profile: cmake -DSCOOP_WEB_PROFILE=ON.
option(SCOOP_WEB_PROFILE "Keep function names in scoop.wasm for profiling" OFF)
if(SCOOP_WEB_PROFILE)
  target_link_options(scoop PRIVATE --profiling-funcs)
endif()
