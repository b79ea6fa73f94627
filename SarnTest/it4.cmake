# The IO test item: outputs, relays, inputs and the baud-rate switch port, with the AD sampling and PWM
# input sub-tests.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/iotest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adpwmtest.cpp)
