# The bounded libFuzzer run of the save reader (clang, outside this g++ build); it writes
# only below build/fuzz/.
set(SCOOP_FUZZ_SECONDS 20 CACHE STRING "Seconds the save reader is fuzzed for in the test run")
add_test(NAME fuzz_save_reader COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz-save ${SCOOP_FUZZ_SECONDS})
set_tests_properties(fuzz_save_reader PROPERTIES TIMEOUT 180)
