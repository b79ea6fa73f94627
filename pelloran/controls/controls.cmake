# The program's own owner-drawn controls: the coloured and the editable report lists with their header and
# message hook, the device window's tab control and the XP group box. Window code.
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/headerctrlcl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listctrlcl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listctrlex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/msghook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mytabcontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpgroupbox.cpp)
