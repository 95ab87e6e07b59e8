# Checks of the executable from the outside: options, exit codes, summary, save file.
add_test(NAME cli.ExecutableChecks
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli_checks.sh $<TARGET_FILE:scoop> ${CMAKE_SOURCE_DIR})
set_tests_properties(cli.ExecutableChecks PROPERTIES TIMEOUT 300 ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=dummy")
add_test(NAME cli.ReplayChecks
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/replay_checks.sh $<TARGET_FILE:scoop> ${CMAKE_SOURCE_DIR})
set_tests_properties(cli.ReplayChecks PROPERTIES TIMEOUT 300 ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=dummy")
