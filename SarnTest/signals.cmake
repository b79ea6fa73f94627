# Signal access over the shared channel table, the console, the report files and the background threads.
list(APPEND SARNTEST_SOURCES
  backgroundthreads.cpp
  console.cpp
  report.cpp
  signalaccess.cpp
  tickclock.cpp
)
if(PELLORAN_WINDOWS)
  list(APPEND SARNTEST_SOURCES console_win32.cpp)
else()
  list(APPEND SARNTEST_SOURCES console_posix.cpp)
endif()
