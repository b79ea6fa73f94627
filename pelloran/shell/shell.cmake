# Application shell. Window-free part, built into both programs' core and natively: settings records and
# files, users and passwords, page unlocking, instance numbering.
list(APPEND CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sha256.cpp
  ${CMAKE_CURRENT_LIST_DIR}/passwordhash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settingsfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shellpaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/globalpararecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbarpararecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lastsetrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/userrights.cpp
  ${CMAKE_CURRENT_LIST_DIR}/userrecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/usertable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/installsettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loginskip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lastloginuser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/userlogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/useradmin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serverconfiglist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/titlenamefile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagepasswordtable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pagepasswordsetting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pageunlocktable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instancecounter.cpp)
# Window code: the launcher, login, user and password dialogs, their look, and the instance probe that
# asks Windows for window titles.
list(APPEND GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/aboutdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/addnewuserdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/captionbuttons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modifyuserpwdlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/password.cpp
  ${CMAKE_CURRENT_LIST_DIR}/passwordset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pellorandlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shelllook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shellwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/systeminstanceprobe.cpp)
