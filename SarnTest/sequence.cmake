# Fixture and board control, the operator input, the test-item table and the test sequence of the
# program.
set(SARNTEST_SEQUENCE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fixturecontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/operatorinput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testitems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testsequence.cpp)
list(APPEND SARNTEST_SOURCES ${SARNTEST_SEQUENCE_SOURCES})
