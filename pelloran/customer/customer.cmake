# The customer page sets of the device window (layouts 1 to 6). The window-free parts (name tables, record
# fills and extremes, value texts, dial and bar arithmetic) are core sources, built and tested natively too;
# the pages themselves are window code.
set(CUSTOMER_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/layout1modules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout3names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout3statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout5groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout6dashboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout6tabvalues.cpp)
list(APPEND CORE_SOURCES ${CUSTOMER_CORE_SOURCES})
if(NOT PELLORAN_WINDOWS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # The signal names are GBK in the channel table: natively too, as in the Windows build (clang, which
  # builds the fuzzers, has no GBK; there the names stay UTF-8).
  set_source_files_properties(${CUSTOMER_CORE_SOURCES} PROPERTIES COMPILE_OPTIONS
    "-finput-charset=UTF-8;-fexec-charset=GBK")
endif()

list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/customerpage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customercontrols.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customergroupbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customerpages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_1_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_1_2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_2_2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_3_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_3_2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout3grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout3page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_5_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customizedlg_6_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cus6tabpage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cus6_tabdlg_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cus6_tabdlg_2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cus6_tabdlg_3.cpp)
