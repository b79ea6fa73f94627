# The device-information and configuration-parameter items against a fake fixture and a board that holds
# parameter blocks. Literals are GBK in both builds, as SarnTest's are.
pelloran_add_gtest(sarntest_paramitems_tests
  SOURCES fakefixture.cpp paramboard.cpp sarntable.cpp deviceinfotest_test.cpp configparamtest_test.cpp
          ${CMAKE_SOURCE_DIR}/tests/engine/testutil.cpp
  LIBS sarntest_core testsupport)
if(NOT PELLORAN_WINDOWS)
  target_compile_options(sarntest_paramitems_tests PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
