# keldor_library(<name> SOURCES ... DEPENDS ...)
# One static library per source folder, so that the dependency graph stays
# explicit and acyclic. Headers are included as "platform/vb/Variant.h" etc.
function(keldor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# keldor_test(<name> [TIMEOUT <seconds>] SOURCES ... DEPENDS ...)
# A GoogleTest program whose cases are registered one by one with CTest.
# Each program also checks that no test waits for the user while holding a
# transaction (tests/support/UserWaitCheck.cpp). TIMEOUT replaces the test
# command's time limit for a program whose cases run long on a busy machine:
# the limit only ends a case that hangs, so it must never end one that is
# merely slow.
function(keldor_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} keldor_user_wait_check GTest::gtest GTest::gtest_main
    GTest::gmock)
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_TIMEOUT)
    list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
