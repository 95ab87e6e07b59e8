# The generator's --check bakes the navigation meshes with this build's navbake.
add_dependencies(tests_content navbake)
target_compile_definitions(tests_content PRIVATE SCOOP_NAVBAKE="$<TARGET_FILE:navbake>")
