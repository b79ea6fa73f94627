# The device tools. Window-free part: the firmware upgrade's parameters, frames, state machine, SOC and
# Epara save and restore, tasks, log and texts. Windows code: the upgrade window and the tool settings window.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/upgradeparameters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgradeconfigreader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgradeframes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soceparaframes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socepararestore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgrademachine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgradesession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgradetasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgradelog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgradetexts.cpp)
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/updatedlg.cpp)
