if(TARGET scoop_app_bot)
  target_link_libraries(render_bench PRIVATE scoop_app_bot)
endif()
