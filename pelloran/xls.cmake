# Excel workbook files: BIFF8 records in the stream "Workbook" of a compound document.
# storagefile_win32.cpp and storagefile_native.cpp each build only on their own platform.
list(APPEND CORE_SOURCES
  xlsbook.cpp xlssheet.cpp xlscell.cpp xlsformattable.cpp xlsformat.cpp
  workbook.cpp sharedstringtable.cpp worksheet.cpp bof.cpp xlsrecord.cpp
  shortstring.cpp largestring.cpp xlstext.cpp xlsassert.cpp
  storagefile.cpp storagefile_win32.cpp storagefile_native.cpp compoundfile.cpp)
if(PELLORAN_WINDOWS)
  # The system's structured storage.
  list(APPEND CORE_WIN_LIBS ole32 uuid)
endif()
