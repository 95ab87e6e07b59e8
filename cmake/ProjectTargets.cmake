# Warnings are errors for the project's own code only.
set(SCOOP_WARNINGS -Wall -Wextra -Werror)
# g++ 12 reports false -Wrestrict overlaps inside std::string concatenation at -O3 (fixed in
# g++ 13); they are not in our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND SCOOP_WARNINGS -Wno-restrict)
endif()

# A static library from the .cpp files in the given folders (not below them) and the given files,
# less the excluded ones; skipped while there are none. The layering in docs/CONVENTIONS.md says
# which library may use which; tests/layering checks the sources' includes against it.
function(scoop_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file IN LISTS ARG_FILES)
    list(APPEND sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SCOOP_WARNINGS})
endfunction()

# Links the whole game: the top library brings every layer below it.
function(scoop_link_all target)
  foreach(lib scoop_play scoop_replay scoop_bot scoop_game scoop_sdk scoop_engine)
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
      break()
    endif()
  endforeach()
  target_compile_options(${target} PRIVATE ${SCOOP_WARNINGS})
endfunction()
