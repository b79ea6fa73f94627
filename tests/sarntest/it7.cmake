# The balancing and AFE current items against a shared table with the fake fixture and a scripted board.
pelloran_add_gtest(sarntest_it7_tests
  SOURCES fakefixture.cpp sarntable.cpp balancingtest_test.cpp afecurrenttest_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
  LIBS sarntest_core testsupport)
if(NOT PELLORAN_WINDOWS)
  target_compile_options(sarntest_it7_tests PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
