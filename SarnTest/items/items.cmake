# The test items, one file each, with the checks they share: device information and configuration
# parameters, high-voltage interlock and power consumption, IO with the AD sampling and PWM input sub-tests,
# cell balancing and the AFE supply currents.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/itemcheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deviceinfotest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configparamtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hviltest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powertest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iotest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adpwmtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/balancingtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afecurrenttest.cpp)
