# The replay corpus: each recording is played back headless and must end with the frames,
# summary and save file it was recorded with. Content that changed on purpose refuses them all
# (exit code 2); tools/replays/record_corpus.py records them again (README, "Replays").
file(GLOB replay_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.scooprec)
foreach(file IN LISTS replay_files)
  get_filename_component(name ${file} NAME_WE)
  add_test(NAME replays.${name} COMMAND $<TARGET_FILE:scoop> --headless --replay ${file})
  set_tests_properties(replays.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "ALSOFT_DRIVERS=null")
endforeach()
