# The bounded libFuzzer runs (clang, outside this g++ build) of the save reader, of the baked
# navigation mesh reader and of the replay reader; they write only below build/fuzz/. The soak
# form of each, on request:
#   scripts/fuzz save --runs 1000000
#   scripts/fuzz navmesh --runs 1000000
#   scripts/fuzz replay --runs 1000000
set(SCOOP_FUZZ_SECONDS 20 CACHE STRING "Seconds each reader is fuzzed for in the test run")
add_test(NAME fuzz_save_reader COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz save ${SCOOP_FUZZ_SECONDS})
add_test(NAME fuzz_navmesh_reader COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz navmesh ${SCOOP_FUZZ_SECONDS})
add_test(NAME fuzz_replay_reader COMMAND ${CMAKE_SOURCE_DIR}/scripts/fuzz replay ${SCOOP_FUZZ_SECONDS})
set_tests_properties(fuzz_save_reader fuzz_navmesh_reader fuzz_replay_reader PROPERTIES TIMEOUT 180)
