# The windowed game's tests drive the app's platform library.
if(TARGET tests_app AND TARGET scoop_app)
  target_link_libraries(tests_app PRIVATE scoop_app)
endif()
