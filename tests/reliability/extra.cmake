# The game from the outside under the sanitizers: killed again and again while the bot plays,
# and every level played by the bot. Short forms here; the long forms on request:
#   tools/killloop.py --scoop build/dev/scoop --kills 1000
#   tools/soak.py --scoop build/dev/scoop --seconds 600
# or configure with -DSCOOP_KILLS=1000 -DSCOOP_SOAK_SECONDS=600.
set(SCOOP_KILLS 50 CACHE STRING "Kills of the kill loop in the test run")
set(SCOOP_SOAK_SECONDS 30 CACHE STRING "Simulated seconds each level is soaked for in the test run")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME reliability.KillLoop
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/killloop.py --scoop $<TARGET_FILE:scoop>
                 --kills ${SCOOP_KILLS})
set_tests_properties(reliability.KillLoop PROPERTIES TIMEOUT 3600)
foreach(level RANGE 0 23)
  string(LENGTH "${level}" digits)
  set(name "${level}")
  if(digits EQUAL 1)
    set(name "0${level}")
  endif()
  add_test(NAME reliability.Soak.level_${name}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/soak.py --scoop $<TARGET_FILE:scoop>
                   --levels ${level} --seconds ${SCOOP_SOAK_SECONDS})
  set_tests_properties(reliability.Soak.level_${name} PROPERTIES TIMEOUT 900)
endforeach()
