# The windowed game's tests drive the app's platform library, some with the bot at the window's controls.
if(TARGET tests_app AND TARGET scoop_app_bot)
  target_link_libraries(tests_app PRIVATE scoop_app_bot)
endif()
# The app icons' test reads the committed PNG files.
if(TARGET tests_app)
  target_include_directories(tests_app SYSTEM PRIVATE ${STB_INCLUDE_DIR})
endif()
