# The browser build (emscripten): libraries compiled for WebAssembly by scripts/build-web into
# SCOOP_WEB_DEPS (SDL2, Bullet and Recast/Detour from Debian's source packages), header-only
# libraries through a folder of links to Debian's headers, OpenAL and WebGL from emscripten
# itself.
set(SCOOP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "scripts/build-web's library folder")
set(web_prefix "${SCOOP_WEB_DEPS}/prefix")
list(APPEND CMAKE_FIND_ROOT_PATH "${web_prefix}")

add_library(scoop_web_headers INTERFACE)
target_include_directories(scoop_web_headers SYSTEM INTERFACE "${SCOOP_WEB_DEPS}/include")
add_library(glm::glm ALIAS scoop_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS scoop_web_headers)
add_library(CLI11::CLI11 ALIAS scoop_web_headers)
set(STB_INCLUDE_DIR "${SCOOP_WEB_DEPS}/include/stb")

add_library(scoop::bullet INTERFACE IMPORTED)
target_include_directories(scoop::bullet SYSTEM INTERFACE "${web_prefix}/include/bullet")
target_link_libraries(scoop::bullet INTERFACE "${web_prefix}/lib/libBulletCollision.a" "${web_prefix}/lib/libLinearMath.a")

add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE "-lopenal")

find_package(SDL2 REQUIRED CONFIG PATHS "${web_prefix}/lib/cmake/SDL2" NO_DEFAULT_PATH)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()

add_library(scoop::recast INTERFACE IMPORTED)
target_include_directories(scoop::recast SYSTEM INTERFACE "${web_prefix}/include/recastnavigation")
target_link_libraries(scoop::recast INTERFACE
  "${web_prefix}/lib/libDetourCrowd.a" "${web_prefix}/lib/libDetour.a" "${web_prefix}/lib/libRecast.a")

# emcc runs Debian's JavaScript optimiser when it links, which needs Debian's node packages;
# set here, a rebuild with plain `cmake --build` finds them too.
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Exceptions (the scene and animation loaders catch the JSON parser's errors), SIMD and the
# optimisation level.
include(${CMAKE_CURRENT_LIST_DIR}/WebFlags.cmake)
# libc++ 13 has coroutines only as <experimental/coroutine> (engine/core/Coroutine.h picks it).
add_compile_options(-Wno-deprecated-experimental-coroutine)
