# tests_jni: the JNI bridge against a real Java VM. Small Java classes compiled here stand in
# for the player class, its activity and the vibrator service, and record what arrives.
find_package(JNI COMPONENTS JVM QUIET)
if(NOT JNI_FOUND OR NOT TARGET JNI::JVM)
  message(STATUS "tests_jni skipped: no JDK with jni.h and libjvm (Debian: default-jdk-headless)")
  return()
endif()

# The javac of the JDK that provides jni.h, so that the classes suit the VM that loads them.
get_filename_component(scoop_jdk_home ${JAVA_INCLUDE_PATH} DIRECTORY)
find_program(SCOOP_JAVAC javac HINTS ${scoop_jdk_home}/bin NO_DEFAULT_PATH)
if(NOT SCOOP_JAVAC)
  find_package(Java COMPONENTS Development QUIET)
  set(SCOOP_JAVAC ${Java_JAVAC_EXECUTABLE})
endif()
if(NOT SCOOP_JAVAC)
  message(STATUS "tests_jni skipped: jni.h found in ${JAVA_INCLUDE_PATH} but no javac")
  return()
endif()
message(STATUS "tests_jni: Java VM ${JAVA_JVM_LIBRARY}, javac ${SCOOP_JAVAC}")

set(scoop_java_dir ${CMAKE_CURRENT_LIST_DIR}/java)
set(scoop_java_classes ${CMAKE_CURRENT_BINARY_DIR}/feedback_java)
set(scoop_java_sources)
set(scoop_java_outputs)
foreach(name TestPlayer TestActivity RecordingVibrator)
  list(APPEND scoop_java_sources ${scoop_java_dir}/scoop/test/${name}.java)
  list(APPEND scoop_java_outputs ${scoop_java_classes}/scoop/test/${name}.class)
endforeach()
add_custom_command(
  OUTPUT ${scoop_java_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${scoop_java_classes}
  COMMAND ${SCOOP_JAVAC} -Xlint:all -Werror -d ${scoop_java_classes} ${scoop_java_sources}
  DEPENDS ${scoop_java_sources}
  COMMENT "Compiling the Java classes for tests_jni"
  VERBATIM)
add_custom_target(tests_jni_classes DEPENDS ${scoop_java_outputs})

# The Java VM raises SIGSEGV on purpose (implicit null checks, safepoint polls, stack
# banging) and expects to own that signal; under AddressSanitizer it needs special runtime
# options, and LeakSanitizer reports the VM's own allocations at exit. So this program is
# built without sanitizers: it compiles the few sources it needs itself instead of linking
# the sanitized project libraries, and drops the sanitizer flags that the top level adds to
# every target. -Xcheck:jni in the test checks the bridge's JNI use instead.
add_executable(tests_jni
  ${CMAKE_CURRENT_LIST_DIR}/jni/JniBridgeTest.cpp
  ${CMAKE_SOURCE_DIR}/feedback/JniBridge.cpp
  ${CMAKE_SOURCE_DIR}/feedback/VibrationManager.cpp
  ${CMAKE_SOURCE_DIR}/engine/core/Debug.cpp)
foreach(scoop_property COMPILE_OPTIONS LINK_OPTIONS)
  get_target_property(scoop_options tests_jni ${scoop_property})
  if(scoop_options)
    list(FILTER scoop_options EXCLUDE REGEX "sanitize")
    set_property(TARGET tests_jni PROPERTY ${scoop_property} ${scoop_options})
  endif()
endforeach()
target_compile_options(tests_jni PRIVATE ${SCOOP_WARNINGS})
target_include_directories(tests_jni PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(tests_jni PRIVATE
  SCOOP_WITH_JNI SCOOP_JNI_CLASS_PATH="${scoop_java_classes}")
target_link_libraries(tests_jni PRIVATE JNI::JNI JNI::JVM GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
add_dependencies(tests_jni tests_jni_classes)
gtest_discover_tests(tests_jni DISCOVERY_TIMEOUT 60)
