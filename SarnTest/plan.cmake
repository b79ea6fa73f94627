# The test plan: INI file access (the platform's profile functions on Windows, our own reader natively),
# the plan's records and loaders, and the dynamic temperature store; and the console their messages go to.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/inifile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configitemlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testplan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testplanitems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testplanio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testplanhv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temperaturestore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testplanfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pathtext.cpp)
list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/console.cpp)
if(PELLORAN_WINDOWS)
  list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/privateprofile_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_win32.cpp)
else()
  list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/privateprofile_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/console_posix.cpp)
endif()
