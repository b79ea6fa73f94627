# Excel workbook files: BIFF8 records in the stream "Workbook" of a compound document; window-free.
# storagefile_win32.cpp (with filelockbytes.cpp) and storagefile_native.cpp each build only on their own
# platform.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xlsbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlssheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cellrecordencoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlscell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlsformattable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlsformat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sharedstringtable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worksheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlsrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shortstring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/largestring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlstext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xlsassert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storagefile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storagefile_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filelockbytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storagefile_native.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compoundfile.cpp)
if(PELLORAN_WINDOWS)
  # The system's structured storage.
  list(APPEND CORE_WIN_LIBS ole32 uuid)
endif()
