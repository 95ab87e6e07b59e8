# The windowed game's tests drive the app's platform library.
if(TARGET tests_app AND TARGET scoop_app)
  target_link_libraries(tests_app PRIVATE scoop_app)
endif()
# The app icons' test reads the committed PNG files.
if(TARGET tests_app)
  target_include_directories(tests_app SYSTEM PRIVATE ${STB_INCLUDE_DIR})
endif()
