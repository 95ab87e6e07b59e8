# Warnings are errors for the project's own code only.
set(SCOOP_WARNINGS -Wall -Wextra -Werror)
# g++ 12 reports false -Wrestrict overlaps inside std::string concatenation at -O3 (fixed in
# g++ 13); they are not in our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SCOOP_WARNINGS -Wno-restrict)
endif()

# A static library from every .cpp below the given folders; skipped while they hold none.
function(scoop_library name)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SCOOP_WARNINGS})
endfunction()

# Links whatever project libraries exist, game layers first.
function(scoop_link_all target)
  foreach(lib scoop_game scoop_sdk scoop_engine)
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE ${SCOOP_WARNINGS})
endfunction()
