# The IO test item (outputs, relays, inputs, baud-rate switch port, AD sampling, PWM inputs) against the
# fake fixture and a board that answers at every tick read. Literals are GBK in both builds.
pelloran_add_gtest(sarntest_io_tests
  SOURCES fakefixture.cpp ioboard.cpp iotest_test.cpp adpwmtest_test.cpp sarntable.cpp
          ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
  LIBS sarntest_core testsupport)
if(NOT PELLORAN_WINDOWS)
  target_compile_options(sarntest_io_tests PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
