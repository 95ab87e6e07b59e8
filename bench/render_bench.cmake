if(TARGET scoop_app)
  target_link_libraries(render_bench PRIVATE scoop_app)
endif()
