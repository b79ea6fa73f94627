# Test items of the cell-balancing self-test and the AFE supply currents.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/balancingtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afecurrenttest.cpp)
