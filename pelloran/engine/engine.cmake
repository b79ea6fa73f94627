# The channel engine (frame rings, channel table, configuration readers, reception and sending, signal
# access, parameter buttons and rules, logs): window-free, built into both programs and natively.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/canbuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channelmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commonfunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configlinereader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configsections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findseparators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frameindex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linefields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainchannelconfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nameindex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signalbits.cpp)
