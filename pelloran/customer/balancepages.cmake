# Customer layouts 2 and 4: the balance and parameter pages. The window-free parts (name tables, module
# records and scans, the EPARA send and its check, balance commands, window arithmetic, the limits file)
# are core sources, built and tested natively too; the pages are window code.
set(BALANCE_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/customerchannels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eparasend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cellvoltagelimits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout2modules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout2commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout4modules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout4state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout4window.cpp)
list(APPEND CORE_SOURCES ${BALANCE_CORE_SOURCES})
if(NOT PELLORAN_WINDOWS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${BALANCE_CORE_SOURCES} PROPERTIES COMPILE_OPTIONS
    "-finput-charset=UTF-8;-fexec-charset=GBK")
endif()

list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/layout4chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout4lamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout4lamps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout4parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_2_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_4_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_4_2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_4_3.cpp)
