# Signal access over the shared channel table, the report files and the background threads.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/backgroundthreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signalaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tickclock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/waitlog.cpp
)
