# The test items, one file each (or one per group), with the checks they share: device information and
# configuration parameters, wake-up, EEPROM, RTC and SPI self-tests, SPI clearing, SOC setting,
# high-voltage interlock and power consumption, external communication, IO with the AD sampling and PWM
# input sub-tests, CAN, insulation, high voltage with the CS5480 and measurement channel calibrations,
# cell voltages, cell balancing, temperatures and the AFE supply currents.
list(APPEND SARNTEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/itemcheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deviceinfotest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configparamtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hviltest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/powertest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/iotest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adpwmtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/balancingtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/afecurrenttest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wakeuptest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eepromtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtcspitest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spicleartest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socsetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/externalcommtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cantest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forcedhighvoltage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/insulationtest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/highvoltagetest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calibrationsteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cs5480calibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hvmcalibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/voltagecalibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temperaturetest.cpp)
