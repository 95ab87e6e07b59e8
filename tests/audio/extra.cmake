# The sound-effect test renders the effects with the real tool.
add_dependencies(tests_audio sfxgen)
target_compile_definitions(tests_audio PRIVATE SCOOP_SFXGEN_PATH="$<TARGET_FILE:sfxgen>")

# OpenAL reads its configuration once per process, so the tests that capture real output through
# OpenAL Soft's wave writer run as their own program, which points OpenAL at a config of its own.
add_executable(tests_audio_wave ${CMAKE_CURRENT_LIST_DIR}/wave/OpenAlWaveOutputTest.cpp)
scoop_link_all(tests_audio_wave)
target_include_directories(tests_audio_wave PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tests_audio_wave PRIVATE GTest::gtest)
gtest_discover_tests(tests_audio_wave DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT ALSOFT_DRIVERS=wave)

# The mix as a level sounds with the bot playing it: no clipping, the music below the effects.
add_test(NAME audio.MixCheck COMMAND mixcheck --level 1 --seconds 150)
set_tests_properties(audio.MixCheck PROPERTIES ENVIRONMENT ALSOFT_DRIVERS=null)
