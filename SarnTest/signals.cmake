# Signal access over the shared channel table, the console, the report files and the background threads.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/backgroundthreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signalaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tickclock.cpp
)
if(PELLORAN_WINDOWS)
  list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_win32.cpp)
else()
  list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/console_posix.cpp)
endif()
