# The device tools. Window-free parts (records, readers, protocol logic, converters) are core sources,
# built and tested natively too; the tool windows are window code.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rtdsdatainfo.cpp)
