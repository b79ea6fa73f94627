# Report upload: the portable parts natively and under Wine; the upload against a real FTP server on the
# loopback network (pyftpdlib, started by run_ftp_test.sh) under Wine only, as WinINet is the client.
pelloran_add_gtest(sarntest_upload SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/upload_test.cpp LIBS sarntest_core)
if(PELLORAN_WINDOWS)
  add_executable(sarntest_ftpupload ${CMAKE_CURRENT_SOURCE_DIR}/ftpupload_test.cpp)
  target_link_libraries(sarntest_ftpupload PRIVATE gtest gtest_main sarntest_core ws2_32)
  add_test(NAME sarntest_ftpupload
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_ftp_test.sh ${CMAKE_SOURCE_DIR}/scripts/wine-run
            $<TARGET_FILE:sarntest_ftpupload> --gtest_color=no)
  set_tests_properties(sarntest_ftpupload PROPERTIES TIMEOUT 300)
endif()
