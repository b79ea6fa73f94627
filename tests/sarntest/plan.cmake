# The test plan: profile functions (the platform's under Wine, our own natively), the INI file class, the
# plan's records and loaders, and the dynamic temperature store. Test sources are UTF-8 with GBK literals
# in both builds, as the plan files are GBK.
pelloran_add_gtest(sarntest_plan_tests
  SOURCES plantestutil.cpp privateprofile_test.cpp inifile_test.cpp testplan_test.cpp testplanitems_test.cpp
          testplanio_test.cpp testplanhv_test.cpp temperaturestore_test.cpp
  LIBS sarntest_core)
if(NOT PELLORAN_WINDOWS)
  target_compile_options(sarntest_plan_tests PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
endif()
target_compile_definitions(sarntest_plan_tests PRIVATE
  PLAN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/plan"
  PLAN_SCRATCH="${CMAKE_CURRENT_BINARY_DIR}/plan_scratch")
