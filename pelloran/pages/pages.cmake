# The device window's pages and charts. Window-free parts (built natively too) into CORE_SOURCES, window
# code into GUI_SOURCES.

# Charts: the curve window's curve configuration, settings record, sample store, display positions and
# signal sampling; the history chart's value decoding.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/chartcurveconfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chartparamsrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curvecursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curvesignals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curvestore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/historychartpoints.cpp)
# The curve window and the history chart pop-up.
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/chartwindowlook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datachartdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tchartdlg.cpp)
