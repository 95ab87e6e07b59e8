# The browser's benchmark of the navigation (nav_web_bench.cpp): a page program with the content
# packed in, run by web/tests/measure-nav.mjs.
add_executable(nav_web_bench ${CMAKE_CURRENT_LIST_DIR}/nav_web_bench.cpp)
scoop_link_all(nav_web_bench)
set_target_properties(nav_web_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/out SUFFIX ".js")
target_link_options(nav_web_bench PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
