# Fixture and board control and the test sequence, against a shared table with a fake fixture. The
# literals are GBK in both builds, as SarnTest's channel names and plan texts are.
pelloran_add_gtest(sarntest_sequence_tests
  SOURCES fakefixture.cpp fixturecontrol_test.cpp sequence_test.cpp sarntable.cpp
          ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
  LIBS sarntest_core testsupport)
if(NOT PELLORAN_WINDOWS)
  target_compile_options(sarntest_sequence_tests PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
# The real program under Wine, started by a test process that makes the shared table and plays the fixture.
if(PELLORAN_WINDOWS)
  pelloran_add_gtest(sarntest_program_tests
    SOURCES fakefixture.cpp program_test.cpp sarntable.cpp ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
    LIBS sarntest_core testsupport)
  target_compile_definitions(sarntest_program_tests PRIVATE SARNTEST_EXE="$<TARGET_FILE:SarnTest>")
  add_dependencies(sarntest_program_tests SarnTest)
endif()
