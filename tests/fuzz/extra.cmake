# The bounded libFuzzer runs of the save and replay readers (clang, outside this g++ build); they write
# only below build/fuzz/.
set(SCOOP_FUZZ_SECONDS 20 CACHE STRING "Seconds each reader is fuzzed for in the test run")
add_test(NAME fuzz_save_reader COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz-save ${SCOOP_FUZZ_SECONDS})
set_tests_properties(fuzz_save_reader PROPERTIES TIMEOUT 180)
add_test(NAME fuzz_replay_reader COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz-replay ${SCOOP_FUZZ_SECONDS})
set_tests_properties(fuzz_replay_reader PROPERTIES TIMEOUT 180)
