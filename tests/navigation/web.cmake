# The navigation tests once more, compiled with emscripten against the WebAssembly build of
# Recast and Detour that the browser game links: built by scripts/build-web and run under node
# (web/tests/run-nav-tests.cjs), which lends the program the host's files so that the baked
# meshes' test reads the content as the native one does.
set(gtest_src /usr/src/googletest)
add_library(scoop_web_gtest STATIC ${gtest_src}/googletest/src/gtest-all.cc ${gtest_src}/googlemock/src/gmock-all.cc)
target_include_directories(scoop_web_gtest SYSTEM PUBLIC
  ${gtest_src}/googletest/include ${gtest_src}/googlemock/include)
target_include_directories(scoop_web_gtest PRIVATE ${gtest_src}/googletest ${gtest_src}/googlemock)
target_compile_options(scoop_web_gtest PRIVATE -w)

file(GLOB nav_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/navigation/*.cpp)
add_executable(tests_navigation_web ${nav_test_sources} ${gtest_src}/googletest/src/gtest_main.cc)
scoop_link_all(tests_navigation_web)
target_include_directories(tests_navigation_web PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(tests_navigation_web PRIVATE scoop_web_gtest scoop::recast)
target_compile_definitions(tests_navigation_web PRIVATE
  SCOOP_SOURCE_DIR="${CMAKE_SOURCE_DIR}" SCOOP_BINARY_DIR="${CMAKE_BINARY_DIR}")
set_target_properties(tests_navigation_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out SUFFIX ".cjs")
target_link_options(tests_navigation_web PRIVATE
  -sMODULARIZE=1 -sEXPORT_NAME=createNavTests -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sASSERTIONS=1)
