# The include graph against the layering in docs/CONVENTIONS.md; the second test feeds the
# checker a copy with one include from a low layer to a high one and expects it refused. The
# last two: the games' link closures against the conventions' table of which carry the player
# bot (links.cmake), and the same check refusing this build's targets spoiled one way at a time.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layering.includes
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_layers.py ${CMAKE_SOURCE_DIR})
add_test(NAME layering.refuses_upward_include
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/refuses_upward.py ${CMAKE_SOURCE_DIR})
add_test(NAME layering.bot_links
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_links.py ${CMAKE_BINARY_DIR}/target-links.json ${CMAKE_SOURCE_DIR})
add_test(NAME layering.refuses_bot_link
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/refuses_bot_link.py ${CMAKE_BINARY_DIR}/target-links.json ${CMAKE_SOURCE_DIR})
# The build itself stops at a breach, before anything is compiled.
add_custom_target(layering_check ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_layers.py ${CMAKE_SOURCE_DIR}
  COMMENT "Checking the includes against the layering" VERBATIM)
foreach(lib scoop_core scoop_scene scoop_physics scoop_navigation scoop_audio scoop_render scoop_ui
    scoop_animation scoop_engine scoop_sdk scoop_game scoop_bot scoop_replay scoop_play scoop_app scoop_app_bot)
  if(TARGET ${lib})
    add_dependencies(${lib} layering_check)
  endif()
endforeach()
