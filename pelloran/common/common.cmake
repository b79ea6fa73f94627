# Small window-free helpers that the engine, the workbook code, the data sources and SarnTest share: the
# version text, debug traces, local time, number reading, the millisecond tick and little-endian byte fields.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/buildinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debugtrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/localtime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textnumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tickcount.cpp)
