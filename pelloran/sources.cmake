# Data sources and the frame road, window-free part: the device-window interface, the launcher's frame
# ring, device rows and pump, replay files, the serial frame scan, the send, dispatch and tool feed
# threads, the adapter tables, "errinfo.txt" and the tab display loaders. The adapter and the port
# themselves (canadaptersource.cpp, serialport.cpp, serialsource.cpp, serialportlist.cpp) and the GUI
# thread's wait (sentmessagewait.cpp) are Windows code.
list(APPEND CORE_SOURCES
  vsystem.cpp
  debugtrace.cpp
  framering.cpp
  devicerows.cpp
  replayreader.cpp
  frameroad.cpp
  workerthread.cpp
  sendthread.cpp
  replaydispatcher.cpp
  toolfeedthread.cpp
  sourcemessage.cpp
  adapterconfig.cpp
  canerrorlog.cpp
  serialframescanner.cpp
  tabdisplaytable.cpp
  forwardswitch.cpp)
