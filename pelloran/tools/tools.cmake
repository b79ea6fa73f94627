# The device tools. Window-free parts (records, readers, protocol logic, converters) are core sources,
# built and tested natively too; the tool windows are window code.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/rtdsdatainfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtdsparseconfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtdsrequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/streamread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordfileconverter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtdstexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storageaccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtdsdecoder.cpp)
