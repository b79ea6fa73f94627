# Report upload over FTP: the remote tree and duplicate search (portable), the FTP client (WinINet on
# Windows; natively a client that cannot connect) and the upload itself.
list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/splitstring.cpp ${CMAKE_CURRENT_LIST_DIR}/uploadtree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reportupload.cpp)
if(PELLORAN_WINDOWS)
  list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ftpclient_win32.cpp)
  list(APPEND SARNTEST_WIN_LIBS wininet)
else()
  list(APPEND SARNTEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ftpclient_posix.cpp)
endif()
