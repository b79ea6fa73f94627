# Data sources and the frame road. Window-free part: the device-window interface, the launcher's frame
# ring, device rows and pump, replay files, the serial frame scan, the send, dispatch and tool feed
# threads, the adapter tables, "errinfo.txt" and the tab display loaders.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/vsystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/devicerows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replayreader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frameroad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workerthread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sendthread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolproducers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replaydispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolfeedthread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sourcemessage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adapterconfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canerrorlog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialframescanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabdisplaytable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forwardswitch.cpp)
# Windows code: the adapter and the port themselves, the GUI thread's wait for a stopping thread, and the
# forwarding window.
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/canadaptersource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialsource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialportlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sentmessagewait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transmsgdlg.cpp)
