# The device-information and configuration-parameter items and the checks they share.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/configparamtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deviceinfotest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/itemcheck.cpp)
