# The high-voltage interlock and power consumption items, against a shared table with the fake fixture
# and a board that answers their channels.
pelloran_add_gtest(sarntest_it2_tests
  SOURCES fakefixture.cpp sarntable.cpp it2board.cpp hviltest_test.cpp powertest_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
  LIBS sarntest_core testsupport)
if(NOT PELLORAN_WINDOWS)
  target_compile_options(sarntest_it2_tests PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
