# Signal access over the shared table, console, report files and background threads.
pelloran_add_gtest(sarntest_signals_tests NO_MAIN
  SOURCES signals_main.cpp sarntable.cpp signalaccess_test.cpp sharedattach_test.cpp report_test.cpp
          console_test.cpp backgroundthreads_test.cpp ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
  LIBS sarntest_core testsupport)
