# The program's own owner-drawn controls: the coloured and the editable report lists with their header and
# message hook, the device window's tab control, the XP group box and the chart. The chart's series, axes,
# column reduction and pixel lines are window-free (built natively too); the rest is window code.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/chartaxis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chartcolumnreducer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chartpixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chartseries.cpp)
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/chartctrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headerctrlcl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listctrlcl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listctrlex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msghook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mytabcontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpgroupbox.cpp)
