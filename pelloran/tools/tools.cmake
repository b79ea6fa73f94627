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

# The firmware upgrade: parameters, frames, state machine, SOC and Epara save and restore, tasks, log, texts;
# its window.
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
  ${CMAKE_CURRENT_LIST_DIR}/updatedlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtdsdlg.cpp)

# The tool settings: what it reads and writes; its window.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/toolsettings.cpp)
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/toolsetdlg.cpp)

# The tools' dialogs are in res/tools.rc, included by res/pelloran.rc: a change to them rebuilds the
# program's resources (windres leaves no dependency file).
set(TOOLS_RESOURCES ${CMAKE_SOURCE_DIR}/res/tools.rc ${CMAKE_CURRENT_LIST_DIR}/toolsresource.h)
# Appended: the device window adds its own resource files to the same property.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/res/pelloran.rc APPEND PROPERTY OBJECT_DEPENDS ${TOOLS_RESOURCES})
