# The device window's pages and charts. Window-free part of the standard pages: the view manager, the
# value texts and typed values of the three page families, the expressions, the page models (layout and
# refresh of the TAB, main and display pages), the RTC set, the tab display window's arithmetic.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/infolog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagemessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameterwrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signaltext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabvaluetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewvaluetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controlvaluetext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewexpression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewitemreader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabpagemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainpagemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/displaypagemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtcsetter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabconfiglayout.cpp)
# Window code of the standard pages: the TAB, main, display and control pages, the tab display window and
# its pages, the parameter buttons.
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pagecontrolview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagebuttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pageframe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serverviewtab1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serverviewtab2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serverviewtab2_1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabconfigdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabconfigview.cpp)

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
