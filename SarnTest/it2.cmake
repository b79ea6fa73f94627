# The high-voltage interlock and power consumption items.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/hviltest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powertest.cpp)
