# What each of the project's targets is made of and links, written at the end of the configure
# (target-links.json in the build folder) for check_links.py, which holds it to what
# docs/CONVENTIONS.md says links the player bot: a game written down as without the bot whose
# link closure has any bot code stops the build (the browser build's before the deployable
# folder is written) and fails the layering tests.
function(scoop_collect_targets dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    scoop_collect_targets(${sub} below)
    list(APPEND here ${below})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

# A CMake list as a JSON array of strings.
function(scoop_json_array out)
  set(items)
  foreach(item IN LISTS ARGN)
    string(REPLACE "\\" "\\\\" item "${item}")
    string(REPLACE "\"" "\\\"" item "${item}")
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${out} "[${joined}]" PARENT_SCOPE)
endfunction()

scoop_collect_targets(${CMAKE_SOURCE_DIR} scoop_all_targets)
set(scoop_links_json "")
foreach(t IN LISTS scoop_all_targets)
  get_target_property(type ${t} TYPE)
  get_target_property(dir ${t} SOURCE_DIR)
  set(sources)
  if(NOT type STREQUAL "UTILITY")
    get_target_property(listed ${t} SOURCES)
    foreach(s IN LISTS listed)
      if(NOT IS_ABSOLUTE "${s}" AND NOT s MATCHES "^\\$<")
        set(s "${dir}/${s}")
      endif()
      file(RELATIVE_PATH s ${CMAKE_SOURCE_DIR} "${s}")
      list(APPEND sources "${s}")
    endforeach()
  endif()
  set(links)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(listed ${t} ${property})
    if(listed)
      list(APPEND links ${listed})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES links)
  scoop_json_array(sources_json ${sources})
  scoop_json_array(links_json ${links})
  string(APPEND scoop_links_json
    "  \"${t}\": {\"type\": \"${type}\", \"sources\": ${sources_json}, \"links\": ${links_json}},\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" scoop_links_json "${scoop_links_json}")
if(EMSCRIPTEN)
  set(scoop_build_kind browser)
else()
  set(scoop_build_kind desktop)
endif()
file(WRITE ${CMAKE_BINARY_DIR}/target-links.json
  "{\"build\": \"${scoop_build_kind}\", \"targets\": {\n${scoop_links_json}}}\n")

find_program(SCOOP_PYTHON python3 REQUIRED)
add_custom_target(bot_link_check ALL
  COMMAND ${SCOOP_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check_links.py ${CMAKE_BINARY_DIR}/target-links.json ${CMAKE_SOURCE_DIR}
  COMMENT "Checking which games link the player bot" VERBATIM)
# The browser's shipped game is not linked, nor its folder written, before the check passed.
if(EMSCRIPTEN)
  add_dependencies(scoop bot_link_check)
  add_dependencies(web_dist bot_link_check)
endif()
