# The device window. Window-free part (control configurations, parameter buttons, the set-up's readers,
# page rights, tool-bar layout), built natively too; window code: the window, its tool bar and panels.
set(DEVICEWINDOW_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/alarmlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/alarmrecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/barcodereport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/barcodestate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cellinfoexport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controlmanager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/customstore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dcscontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/feynrecordwriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hnrecordwriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lastbarcodeinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagerights.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parameterbuttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pararules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordcells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordclock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordfailures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordfileinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordfolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordstate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recordstorage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/relaycommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signalreaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/systemfiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/textrecordwriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbuttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehiclespeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlsrecordwriter.cpp)
list(APPEND CORE_SOURCES ${DEVICEWINDOW_CORE_SOURCES})
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/alarmdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/barcodedlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bitmapbackground.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dcsdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panellook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paraprocondlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/relaycontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serverdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbarex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vehiclespeeddlg.cpp)
# The texts these write into files and messages are GBK natively too, as in the Windows build (clang, which
# builds the fuzzers, has no GBK; there the texts stay UTF-8 and the file keys are written as GBK bytes).
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${DEVICEWINDOW_CORE_SOURCES} PROPERTIES
    COMPILE_OPTIONS "-finput-charset=UTF-8;-fexec-charset=GBK")
endif()
# res/pelloran.rc includes the device window's script and pictures: rebuild it when they change (windres
# reports no dependencies of its own). Users of the script in other folders set the same with this list.
file(GLOB DEVICEWINDOW_RESOURCE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/devicewindow/*)
set(DEVICEWINDOW_RESOURCE_DEPENDS ${CMAKE_SOURCE_DIR}/res/devicewindow.rc ${DEVICEWINDOW_RESOURCE_FILES}
    ${CMAKE_CURRENT_LIST_DIR}/devicewindowres.h PARENT_SCOPE)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/res/pelloran.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/res/devicewindow.rc ${DEVICEWINDOW_RESOURCE_FILES} ${CMAKE_CURRENT_LIST_DIR}/devicewindowres.h)
